/*
 * Adds the ads wrapper component to the type registry by name.
 */
#include "ads/ads_types.h"

#include "ads/MaxSdkManager.h"

void RegisterAdsTypes(platform::TypeRegistry& t) {
    t.Add<MaxSdkManager>("MaxSdkManager");
}
