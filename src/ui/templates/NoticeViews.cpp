#include "ui/templates/NoticeViews.h"

#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "ui/dialogs/UISaveNotice.h"
#include "ui/dialogs/UIShortNotice.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using Palette = ViewKit::Palette;

namespace {
// The banners' face: the notice colour, rounded like the cards.
eng::Image& BannerFace(Node& banner) {
    auto& face = banner.AddComponent<eng::Image>();
    face.color = Palette::notice;
    face.cornerRadius = ViewKit::kRadius;
    return face;
}
}  // namespace

UISaveNotice& NoticeViews::BuildSaveNotice(Node& screen) {
    // The holder stays active so its component keeps looking for notices; the banner comes and
    // goes.
    Node& holder = screen.CreateChild("SaveNotice");
    holder.Stretch();
    auto& notice = holder.AddComponent<UISaveNotice>();

    Node& banner = holder.CreateChild("Dismiss");
    ViewKit::PlaceFromTop(banner, 1198.0f, {680.0f, 130.0f});
    BannerFace(banner).raycastTarget = true;
    banner.AddComponent<eng::Button>().AddListener([&notice] { notice.Dismiss(); });

    notice.mBanner = &banner;
    notice.uiHeadline = &ViewKit::Label(banner, "Headline", "", 30.0f, {640.0f, 40.0f},
                                        {.fontSize = 30.0f, .bold = true});
    notice.uiReason =
        &ViewKit::Label(banner, "Reason", "", 66.0f, {640.0f, 36.0f}, {.fontSize = 26.0f});
    ViewKit::Label(banner, "Hint", "Press to dismiss", 102.0f, {640.0f, 30.0f},
                   {.fontSize = 22.0f, .color = Palette::noticeSoftInk});
    banner.SetActive(false);
    return notice;
}

UIShortNotice& NoticeViews::BuildShortNotice(eng::Scene& scene) {
    // The holder stays active so its component hears of notices on every screen.
    Node& root = ViewKit::Screen(scene, "UIShortNotice");
    auto& notice = root.AddComponent<UIShortNotice>();
    // At the foot, in the middle, whatever the window's shape: below the result card, which is
    // what the player looks at when the desktop lets them down.
    Node& banner = root.CreateChild("Banner");
    banner.SetAnchors({0.5f, 0.0f});
    banner.sizeDelta = {680.0f, 116.0f};
    banner.anchoredPosition = {0.0f, 82.0f};
    BannerFace(banner);  // no press: what lies beneath keeps working
    notice.mBanner = &banner;
    notice.uiHeadline = &ViewKit::Label(banner, "Headline", "", 38.0f, {640.0f, 40.0f},
                                        {.fontSize = 30.0f, .bold = true});
    notice.uiReason =
        &ViewKit::Label(banner, "Reason", "", 80.0f, {640.0f, 36.0f}, {.fontSize = 26.0f});
    banner.SetActive(false);
    return notice;
}
