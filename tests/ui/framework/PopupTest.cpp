// The popup queue: order, answers and their actions, the cancel button of a
// notice, and popups raised while screens move.
#include <gtest/gtest.h>

#include "FrameworkWorld.h"
#include "engine/ui/Text.h"
#include "ui/framework/PopupMessageBase.h"

namespace {

using namespace fwtest;
using ui::PopupIDs;
using ui::PopupInfo;

struct Popups : FrameworkWorld {
    Popups() {
        BuildTestRoot();
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        Seconds(0.5f);
        // Titles take no substitutions: the marker stays.
        controller().lineLookup = [](int line) { return "line " + std::to_string(line) + " [0]"; };
    }
    ui::PopupMessageBase& controller() const { return *panels().popupController.Get(); }
    GameObject& Layout(const char* name) const {
        return root->transform().Find("Popups")->Find("Controller")->Find(name)->gameObject();
    }
    std::string Title(const char* layout) const {
        return Layout(layout).transform().Find("Title")->gameObject().GetComponent<engine::ui::Text>()->text();
    }
    static PopupInfo Question(int title, std::vector<std::string>& log, const std::string& tag) {
        PopupInfo info(title, "", 0, {0}, PopupIDs::YesNo, {tag},
                       {[&log, tag] { log.push_back(tag + " yes"); }}, {}, [&log, tag] { log.push_back(tag + " no"); });
        return info;
    }
};

TEST(Popup, RequestsInOneFrameShowInOrderAndEachAnswerRunsOnlyItsOwnAction) {
    Popups w;
    std::vector<std::string> log;
    w.controller().PopupOrQueue(Popups::Question(10, log, "first"));
    w.controller().PopupOrQueue(Popups::Question(20, log, "second"));
    w.Frames(1);
    EXPECT_TRUE(w.Active(PanelID::Popups));
    EXPECT_EQ(w.Title("Question"), "line 10 [0]");
    EXPECT_EQ(w.controller().queued(), 1u);

    // Answered: the next one is put on the same screen at once.
    w.controller().PopupConfirmed(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first yes"}));
    EXPECT_EQ(w.Title("Question"), "line 20 [0]");
    EXPECT_TRUE(w.Active(PanelID::Popups));
    w.controller().PopupCancelled();
    EXPECT_EQ(log, (std::vector<std::string>{"first yes", "second no"}));
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Popups));
    // A stray answer after the queue emptied runs nothing.
    w.controller().PopupConfirmed(0);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Popup, ARequestWhileThePopupsScreenHidesIsShownOnceItHasGone) {
    Popups w;
    w.controller().PopupOrQueue(PopupIDs::Default);
    w.Frames(1);
    // Cancel with no action of its own hides the screen.
    w.controller().PopupCancelled();
    w.Frames(2);
    ASSERT_TRUE(w.Active(PanelID::Popups));  // still fading out
    std::vector<std::string> log;
    w.controller().PopupOrQueue(Popups::Question(30, log, "late"));
    EXPECT_EQ(w.controller().queued(), 1u);
    w.Seconds(0.5f);
    // Shown at the end of the frame the screen went off, and on screen again.
    EXPECT_EQ(w.controller().queued(), 0u);
    EXPECT_TRUE(w.Active(PanelID::Popups));
    EXPECT_EQ(w.Title("Question"), "line 30 [0]");
}

TEST(Popup, ANoticeHasNoCancelButtonAndAQuestionHasOne) {
    Popups w;
    GameObject& cancel = w.Layout("Notice").transform().Find("Cancel")->gameObject();
    w.controller().PopupOrQueue(PopupIDs::Default);
    EXPECT_TRUE(w.Layout("Notice").activeSelf());
    EXPECT_FALSE(w.Layout("Question").activeSelf());
    EXPECT_FALSE(cancel.activeSelf());
    w.controller().PopupConfirmed(0);
    w.Seconds(0.5f);

    PopupInfo withAction;
    withAction.popupId = PopupIDs::Default;
    int confirmed = 0;
    withAction.confirmCallback = {[&] { ++confirmed; }};
    w.controller().PopupOrQueue(withAction);
    EXPECT_TRUE(cancel.activeSelf());
    // A button index past the actions still answers and moves the queue on.
    w.controller().PopupConfirmed(3);
    EXPECT_EQ(confirmed, 0);
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Popups));
}

TEST(Popup, APopupRaisedWhileAScreenTransitionsShowsOverIt) {
    Popups w;
    ui::UiDriver driver(w.world);
    w.panels().SwitchToScreen(PanelID::MainMenu, PanelID::Shop);
    w.controller().PopupOrQueue(PopupIDs::Default);
    w.Seconds(0.5f);
    EXPECT_TRUE(w.Active(PanelID::Shop));
    EXPECT_TRUE(w.Active(PanelID::Popups));
    // Its confirm button is tappable through the real input.
    driver.Tap(PanelID::Popups, "Controller/Notice/Confirm");
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Active(PanelID::Popups));
    EXPECT_TRUE(w.Active(PanelID::Shop));
}

TEST(Popup, ALayoutThatDoesNotExistIsDroppedAndTheQueueMovesOn) {
    Popups w;
    engine::LogCapture log;
    w.controller().PopupOrQueue(PopupIDs::Rate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No popup layout 'Rate'"));
    EXPECT_FALSE(w.Active(PanelID::Popups));
    EXPECT_EQ(w.controller().queued(), 0u);
    w.controller().PopupOrQueue(PopupIDs::Default);
    EXPECT_TRUE(w.Active(PanelID::Popups));
}

}  // namespace
