/*
 * Keeps a text line in step with the match: each update asks the match controller whether play is
 * on, shows or hides the label to suit, and rewrites the text when the level or the opponent count
 * has changed.
 */
#include "game/match/match_status_line.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {

std::string MatchStatusLine::LineFor(int level, int opponentsLeft) {
  std::string line = "LEVEL " + std::to_string(level);
  if (opponentsLeft <= 0) return line;
  return line + "  |  " + std::to_string(opponentsLeft) +
         (opponentsLeft == 1 ? " OPPONENT LEFT" : " OPPONENTS LEFT");
}

void MatchStatusLine::Start() {
  if (!label) engine::Log("MatchStatusLine on '", name(), "': no label; nothing is shown");
  Show(false);
}

void MatchStatusLine::Update() {
  if (!label) return;
  const GamePlayController* controller = GamePlayController::instance;
  bool playing = controller && controller->MatchPlaying();
  Show(playing);
  if (!playing) return;
  int level = ManagerData::Level(), left = controller->AmountEnemy;
  // Both remembered values start at -1, so the first playing frame with a real level fills the
  // label.
  if (level == shownLevel_ && left == shownLeft_) return;
  shownLevel_ = level;
  shownLeft_ = left;
  label->text = LineFor(level, left);
}

void MatchStatusLine::Show(bool shown) {
  if (label && label->gameObject().activeSelf() != shown) label->gameObject().SetActive(shown);
}

}  // namespace game
