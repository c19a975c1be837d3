// A panel's late button: hidden at 0.6 scale for exactly its wait, then a pop to 1.1
// that settles at 1.
#include "game/flow/wait_show_button.hpp"
#include "flow_fixture.hpp"

namespace flow_test {
namespace {

class WaitShowButtonTest : public FlowFixture {};

TEST_F(WaitShowButtonTest, ButtonStaysHiddenForExactlyItsWaitThenPopsAndSettles) {
  const float waits[] = {2, 0.75f};  // the default and a scene's own value
  for (float wait : waits) {
    SCOPED_TRACE(wait);
    auto& panel = engine.CreateObject("Panel");
    panel.SetActive(false);
    auto& button = engine.CreateObject("Button", &panel.transform());
    button.SetActive(false);
    auto& late = panel.AddComponent<game::WaitShowButton>();
    late.ButtonWaitShow = &button;
    if (wait != 2) late.timeWait = wait;
    Frames(1);
    panel.SetActive(true);
    Frames(1);  // the component's first frame starts the wait
    const int waitFrames = static_cast<int>(wait * 60 + 0.5f);
    Frames(waitFrames - 1);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.6f);
    Frames(1);
    EXPECT_TRUE(button.activeSelf());
    Frames(18);  // 0.3 s
    EXPECT_NEAR(button.transform().localScale().x, 1.1f, 1e-4);
    Frames(6);  // 0.1 s more
    EXPECT_NEAR(button.transform().localScale().y, 1.0f, 1e-4);
    engine.Destroy(panel);
    Frames(1);
  }
}

TEST_F(WaitShowButtonTest, NoButtonIsALogLineNotACrash) {
  auto& panel = engine.CreateObject("Panel");
  panel.AddComponent<game::WaitShowButton>();
  Frames(2);
  EXPECT_EQ(Count("log"), 1);
}

}  // namespace
}  // namespace flow_test
