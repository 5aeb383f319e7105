/*
 * Letters pass from one queue to the next as the port takes them, and a single true sent()
 * delivers the whole batch on its way; outcomes run last, on local copies, so they may post.
 */
#include "context/radio_outbox.hpp"

#include <iterator>
#include <optional>
#include <utility>

namespace quorvan {

void RadioOutbox::send(SerialPort& port, const Outcome& outcome) {
  // The outcomes are told once the outbox is in order again: they may post.
  std::vector<Letter> delivered;
  std::vector<Letter> failed;
  std::optional<Failure> failure;
  try {
    // A letter leaves waiting_ only after put() accepts it, so one whose put() throws is still
    // there for takeAll().
    while (!waiting_.empty() && port.put(waiting_.front().text)) {
      onTheirWay_.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    if (!onTheirWay_.empty() && port.sent()) {
      delivered.assign(std::make_move_iterator(onTheirWay_.begin()),
                       std::make_move_iterator(onTheirWay_.end()));
      onTheirWay_.clear();
    }
  } catch (const Failure& f) {
    failure = f;
    failed = takeAll();
  }
  for (const Letter& letter : delivered) outcome(letter, nullptr);
  // Letters land in failed only when failure was set, so the dereference holds.
  for (const Letter& letter : failed) outcome(letter, &*failure);
}

std::vector<Letter> RadioOutbox::takeAll() {
  std::vector<Letter> all(std::make_move_iterator(onTheirWay_.begin()),
                          std::make_move_iterator(onTheirWay_.end()));
  all.insert(all.end(), std::make_move_iterator(waiting_.begin()),
             std::make_move_iterator(waiting_.end()));
  onTheirWay_.clear();
  waiting_.clear();
  return all;
}

}  // namespace quorvan
