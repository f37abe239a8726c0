#pragma once

// How the game shows itself on the desktop: its name, version, window title and icon.

#include <string>
#include <string_view>

struct SDL_Window;

inline constexpr const char* kGameTitle = "Moto Adventure";

// "bikegame (Moto Adventure) VERSION", for --version.
std::string versionLine();

// "Moto Adventure — Level N" while the scene "LevelN" is up, "Moto Adventure" otherwise.
std::string windowTitleFor(std::string_view sceneName);

// Takes the user's character encoding, or C.UTF-8 where that is not UTF-8: the window
// system takes the title in the locale's encoding, and a program starts in "C", in
// which a title beyond ASCII reaches it garbled.
void useUtf8Locale();

// Gives the window the game's icon (the asset Icons/bikegame.png, rendered by the
// build from the desktop entry's icon). Without the file, or when it cannot be read,
// the window keeps the system's icon and the reason goes to the log.
void setWindowIcon(SDL_Window* window);
