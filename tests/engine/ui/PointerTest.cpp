// Hit tests and pointer events: which control a touch reaches, when a press
// is a click, held state, and the canvas groups and raycaster switch.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace uitest;

struct Counters {
    int clicks = 0, downs = 0, ups = 0;
};

void Count(Button& b, Counters& c) {
    b.clicked.AddListener([&c] { ++c.clicks; });
    b.pointerDown.AddListener([&c] { ++c.downs; });
    b.pointerUp.AddListener([&c] { ++c.ups; });
}

// Two overlapping buttons: Below (first child) and Above (later sibling).
struct Overlap {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    Button& below = w.ButtonBox(canvas, "Below", {-50, 0}, {200, 100});
    GameObject& group = w.Rect(canvas, "Group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button& above = w.ButtonBox(group, "Above", {50, 0}, {200, 100});
    const Vec2 both{640, 360}, belowOnly{640 - 130, 360}, outside{100, 100};
    Counters cb, ca;
    Overlap() {
        Count(below, cb);
        Count(above, ca);
        w.ui->UpdateLayout();
    }
};

TEST(Raycast, TheTopMostTargetWinsAndGroupsAndTheSwitchDecide) {
    Overlap o;
    GameObject* belowGo = &o.below.gameObject();
    GameObject* aboveGo = &o.above.gameObject();
    EXPECT_EQ(o.w.ui->RaycastTop(o.both), aboveGo);
    EXPECT_EQ(o.w.ui->RaycastTop(o.belowOnly), belowGo);
    EXPECT_EQ(o.w.ui->RaycastTop(o.outside), nullptr);
    EXPECT_EQ(o.w.ui->RaycastAll(o.both), (std::vector<GameObject*>{aboveGo, belowGo}));

    // A graphic that is not a raycast target lets touches through.
    Image* img = aboveGo->GetComponent<Image>();
    img->raycastTarget = false;
    o.w.ui->UpdateLayout();
    EXPECT_EQ(o.w.ui->RaycastTop(o.both), belowGo);
    img->raycastTarget = true;

    // So does a canvas group above it that does not block raycasts...
    CanvasGroup& g = o.group.AddComponent<CanvasGroup>();
    g.blocksRaycasts = false;
    o.w.ui->UpdateLayout();
    EXPECT_EQ(o.w.ui->RaycastTop(o.both), belowGo);
    // ...unless the group is switched off.
    g.SetEnabled(false);
    o.w.ui->UpdateLayout();
    EXPECT_EQ(o.w.ui->RaycastTop(o.both), aboveGo);

    // The raycaster off: nothing on the canvas is hit.
    o.canvas.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    o.w.ui->UpdateLayout();
    EXPECT_EQ(o.w.ui->RaycastTop(o.both), nullptr);
    EXPECT_EQ(o.w.ui->RaycastTop(o.belowOnly), nullptr);
}

TEST(Raycast, AHigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    UiWorld w;
    GameObject& front = w.Canvas("Front", 5);
    GameObject& back = w.Canvas("Back", 0);
    GameObject& f = w.Box(front, "F", {0, 0}, {100, 100});
    w.Box(back, "B", {0, 0}, {300, 300});
    w.ui->UpdateLayout();
    EXPECT_EQ(w.ui->RaycastTop({640, 360}), &f);
    front.GetComponent<Canvas>()->sortingOrder = -1;
    w.ui->UpdateLayout();
    EXPECT_EQ(w.ui->RaycastTop({640, 360})->name(), "B");
}

TEST(Raycast, MasksClipHitsToTheViewport) {
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& view = w.Box(canvas, "View", {0, 0}, {200, 200});
    view.AddComponent<RectMask>();
    GameObject& inside = w.Box(view, "Inside", {0, 0}, {50, 50});
    GameObject& sticking = w.Box(view, "Sticking", {0, 150}, {50, 200});  // half out of the top
    w.ui->UpdateLayout();
    EXPECT_EQ(w.ui->RaycastTop({640, 360}), &inside);
    EXPECT_EQ(w.ui->RaycastTop({640, 360 + 90}), &sticking);
    EXPECT_EQ(w.ui->RaycastTop({640, 360 + 150}), nullptr);  // drawn there, but clipped away
}

TEST(Pointer, ATapOnAButtonClicksItOnce) {
    Overlap o;
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks, 1);
    EXPECT_EQ(o.ca.downs, 1);
    EXPECT_EQ(o.ca.ups, 1);
    EXPECT_EQ(o.cb.clicks + o.cb.downs, 0);
}

TEST(Pointer, DownOnOneButtonAndUpOnAnotherClicksNeither) {
    Overlap o;
    o.w.input->Press(0, o.both);
    o.w.Frames(1);
    o.w.input->Move(0, o.belowOnly);
    o.w.Frames(1);
    o.w.input->Release(0);
    o.w.Frames(2);
    EXPECT_EQ(o.ca.clicks, 0);
    EXPECT_EQ(o.cb.clicks, 0);
    EXPECT_EQ(o.ca.downs, 1);
    EXPECT_EQ(o.ca.ups, 1);  // lifted wherever the finger is
    EXPECT_EQ(o.cb.downs, 0);

    // Leaving and coming back before lifting still clicks.
    o.w.input->Press(0, o.both);
    o.w.Frames(1);
    o.w.input->Move(0, o.outside);
    o.w.Frames(1);
    o.w.input->Move(0, o.both);
    o.w.Frames(1);
    o.w.input->Release(0);
    o.w.Frames(2);
    EXPECT_EQ(o.ca.clicks, 1);
}

TEST(Pointer, HeldWhileThePressingFingerIsDownAndOverTheButton) {
    Overlap o;
    o.w.input->Press(0, o.both);
    o.w.Frames(1);
    EXPECT_TRUE(o.above.isHeld());
    o.w.input->Move(0, o.outside);
    o.w.Frames(1);
    EXPECT_FALSE(o.above.isHeld());
    EXPECT_TRUE(o.above.isPointerDown());
    o.w.input->Move(0, o.both);
    o.w.Frames(1);
    EXPECT_TRUE(o.above.isHeld());
    // A second finger holds the other button at the same time (touch controls).
    o.w.input->Press(1, o.belowOnly);
    o.w.Frames(1);
    EXPECT_TRUE(o.above.isHeld());
    EXPECT_TRUE(o.below.isHeld());
    o.w.input->Release(0);
    o.w.Frames(1);
    EXPECT_FALSE(o.above.isHeld());
    EXPECT_TRUE(o.below.isHeld());
    o.w.input->Release(1);
    o.w.Frames(1);
    EXPECT_FALSE(o.below.isHeld());
    EXPECT_EQ(o.ca.clicks, 1);
    EXPECT_EQ(o.cb.clicks, 1);
}

TEST(Pointer, NotInteractableControlsBlockButIgnoreThePress) {
    Overlap o;
    CanvasGroup& g = o.group.AddComponent<CanvasGroup>();
    g.interactable = false;
    o.w.Frames(1);
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks + o.ca.downs, 0);
    EXPECT_EQ(o.cb.clicks + o.cb.downs, 0);  // the press did not fall through either
    g.interactable = true;
    o.above.SetInteractable(false);
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks, 0);
    o.above.SetInteractable(true);
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks, 1);
}

TEST(Pointer, SwitchingTheRaycasterOffBlocksTouchesUntilItIsBack) {
    Overlap o;
    GraphicRaycaster* raycaster = o.canvas.GetComponent<GraphicRaycaster>();
    raycaster->SetEnabled(false);
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks + o.ca.downs + o.cb.clicks, 0);
    // A press that started before the block gets no click after it.
    raycaster->SetEnabled(true);
    o.w.input->Press(0, o.both);
    o.w.Frames(1);
    raycaster->SetEnabled(false);
    o.w.input->Release(0);
    o.w.Frames(2);
    EXPECT_EQ(o.ca.downs, 1);
    EXPECT_EQ(o.ca.ups, 1);
    EXPECT_EQ(o.ca.clicks, 0);
    raycaster->SetEnabled(true);
    o.w.Tap(o.both);
    EXPECT_EQ(o.ca.clicks, 1);
}

// A drag that starts on a row of a scroll list scrolls the list and does
// not press the row; every drag listener on the list's object hears it.
TEST(Pointer, ADragFromARowScrollsTheListAndDoesNotClickTheRow) {
    struct DragListener : public ComponentT<DragListener>, public BeginDragHandler, public EndDragHandler {
        int begins = 0, ends = 0;
        void OnBeginDrag(PointerEventData&) override { ++begins; }
        void OnEndDrag(PointerEventData&) override { ++ends; }
    };
    UiWorld w;
    GameObject& canvas = w.Canvas();
    GameObject& view = w.Box(canvas, "List", {0, 0}, {300, 300});
    view.AddComponent<RectMask>();
    GameObject& content = w.Rect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
    Button& row = w.ButtonBox(content, "Row", {0, 0}, {280, 80});
    RectTransform::Of(row.gameObject())->SetAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::Of(row.gameObject())->SetAnchoredPosition({0, -40});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = RectTransform::Of(content);
    scroll.horizontal = false;
    DragListener& listener = view.AddComponent<DragListener>();
    Counters c;
    Count(row, c);
    w.Frames(1);

    const Vec2 start = UiWorld::Centre(row.gameObject());
    w.input->Press(0, start);
    w.Frames(1);
    for (int i = 1; i <= 5; ++i) {
        w.input->Move(0, start + Vec2{0, 20.0f * static_cast<float>(i)});
        w.Frames(1);
    }
    w.input->Release(0);
    w.Frames(2);
    EXPECT_EQ(c.downs, 1);
    EXPECT_EQ(c.ups, 1);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_GT(RectTransform::Of(content)->anchoredPosition().y, 50.0f);
}

}  // namespace
