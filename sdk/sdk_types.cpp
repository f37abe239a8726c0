/*
 * Binds the SDK's component classes to string names in TypeRegistry, along with the fields and
 * methods that can be reached by name. A single guard covers the whole set: once one name is
 * found, the function returns before registering anything. Each chain starts with a component name
 * and then attaches member pointers to it, so a member's name counts only within its own
 * component.
 */
#include "sdk/sdk_types.h"

#include "engine/data/field_codec.h"
#include "engine/data/prefab_asset.h"
#include "engine/data/type_registry.h"
#include "sdk/ad_request_components.h"
#include "sdk/native_ad_views.h"
#include "sdk/promo_widgets.h"
#include "sdk/qm_utils.h"

void registerSdkTypes() {
  // The registries are emptied with every Engine (engine_reset_hook.h): register
  // again whenever "QmUtils" is gone.
  if (TypeRegistry::find("QmUtils") != nullptr) return;

  // The guard above looks up this very name. Changing it here alone would make the guard miss, and
  // a repeated call would register everything again.
  TypeRegistry::component<QmUtils>("QmUtils")
      .field("version", &QmUtils::version)
      .field("moreGamesWidgetPrefab", &QmUtils::moreGamesWidgetPrefab)
      .field("privacyWidgetPrefab", &QmUtils::privacyWidgetPrefab)
      .field("nativeBannerPrefab", &QmUtils::nativeBannerPrefab)
      .field("nativeIntersitialPrefab", &QmUtils::nativeIntersitialPrefab)
      .field("nativeIconPrefab", &QmUtils::nativeIconPrefab)
      .field("privacyNoticePrefab", &QmUtils::privacyNoticePrefab)
      .method<&QmUtils::rewardVideoAdCallBack>("rewardVideoAdCallBack");

  TypeRegistry::component<MoreGameWidget>("MoreGameWidget")
      .method<&MoreGameWidget::OnBtnClickListener>("OnBtnClickListener");
  TypeRegistry::component<PrivacyWidget>("PrivacyWidget")
      .method<&PrivacyWidget::OnBtnClickListener>("OnBtnClickListener");
  TypeRegistry::component<PrivacyNotice>("PrivacyNotice").method<&PrivacyNotice::Close>("Close");
  TypeRegistry::component<NativeBannerAd>("NativeBannerAd")
      .method<&NativeBannerAd::OnBtnClickListener>("OnBtnClickListener");
  TypeRegistry::component<NativeIntersititialAd>("NativeIntersititialAd")
      .method<&NativeIntersititialAd::OnBtnClickListener>("OnBtnClickListener");
  TypeRegistry::component<NativeIconAd>("NativeIconAd").method<&NativeIconAd::OnBtnClickListener>("OnBtnClickListener");

  // The two ad request components expose just a field and no method.
  TypeRegistry::component<bannerad>("bannerad").field("pos", &bannerad::pos);
  TypeRegistry::component<insterad>("insterad").field("pos", &insterad::pos);
}
