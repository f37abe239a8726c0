#pragma once

// The two promotional widgets placed by QmUtils::showMoreGamesWidget and
// showPrivacyWidget. Each sits on the root of its template; the template's button is
// bound to OnBtnClickListener.

#include "engine/core/component.h"

class MoreGameWidget : public Behaviour {
 public:
  // Calls jumpMoreGame() on the tool back end, when there is one.
  void OnBtnClickListener();
};

class PrivacyWidget : public Behaviour {
 public:
  // Calls jumpPravicy() on the tool back end, when there is one.
  void OnBtnClickListener();
};

// The privacy notice panel opened by QmUtils::showPrivacyNotice; its close button is
// bound to Close().
class PrivacyNotice : public Behaviour {
 public:
  // Removes the panel.
  void Close();
};
