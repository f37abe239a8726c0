/*
 * Forwards button presses to the tool back end; without one they do nothing.
 */
#include "sdk/promo_widgets.h"

#include "sdk/qm_utils.h"

void MoreGameWidget::OnBtnClickListener() {
  if (QmUtils::qmTool) QmUtils::qmTool->jumpMoreGame();
}

void PrivacyWidget::OnBtnClickListener() {
  if (QmUtils::qmTool) QmUtils::qmTool->jumpPravicy();
}
