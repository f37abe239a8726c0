#include "game/menu/small_panels.h"

#include "engine/core/game_object.h"

void CoverPanel::onEnable() { invoke(&CoverPanel::Close, kCloseDelaySeconds); }

void CoverPanel::Close() { gameObject()->setActive(false); }

void MsgShow::Close() { gameObject()->setActive(false); }
