// Does nothing when called; the body is empty.
void bikegameAppPlaceholder() {}
