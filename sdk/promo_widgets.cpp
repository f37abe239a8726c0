/*
 * Forwards widget clicks to the tool back end, skipping them when none exists, and destroys a
 * closed notice's whole GameObject.
 */
#include "sdk/promo_widgets.h"

#include "engine/core/game_object.h"
#include "sdk/qm_utils.h"

void MoreGameWidget::OnBtnClickListener() {
  if (QmUtils::qmTool) QmUtils::qmTool->jumpMoreGame();
}

void PrivacyWidget::OnBtnClickListener() {
  if (QmUtils::qmTool) QmUtils::qmTool->jumpPravicy();
}

void PrivacyNotice::Close() { GameObject::destroy(gameObject()); }
