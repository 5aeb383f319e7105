// One client of the shared radio port followed from the outside, by Hamlib's rigctl protocol
// and apart from the server's code: the request lines it has sent (cut at LF, CR LF or CR, a line
// past the bound reported once as overlong as soon as it passes it, the last line whole when the
// client shuts its sending side), the answer each is due in the form it asked for, and the
// answers it received, read one by one against them. A broken promise aborts, as in every target.
//
// The forms: a plain answer is the values a read gives, one a line, or a block of lines that ends
// where the command's block ends (\dump_state at "done", \get_rig_info at its blank line,
// \dump_caps and \get_mode_bandwidths at their "RPRT n", \get_modes after its ten lines, a
// listing such as "M ?" after its one line), or "RPRT n" alone; a request written "+", ";", "|"
// or "," before the command gets the extended answer: "name: args", the labelled values
// ("Label: value"), then "RPRT n", each record ended by the separator ("+": a line end) and the
// whole by a line end, but a block and the values rigctld writes on a line of their own
// (\get_lock_mode, \get_vfo_list) end their line whatever the separator. After "\set_vfo_opt 1"
// the client is in rigctld's VFO mode: the commands that take a VFO name it first, and the
// extended header names it ("name: VFO:args"; "currVFO" for the others). A line that is not text,
// or too long, is answered plainly with an error; a quit is answered "RPRT 0" and the connection
// closes. A blank line asks nothing. A line that has not ended kArrivalLimit after its first
// byte came may be cut: once every request before it is answered, "RPRT -5" and the connection
// closes; nothing of it is carried out.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::fuzz {

class RigctlClientModel {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // The longest line kept; longer ones are answered as overlong.
  static constexpr std::size_t kMaxLine = 1024;
  // How long a line may take to arrive from its first byte before it may be cut.
  static constexpr std::chrono::milliseconds kArrivalLimit{10000};

  explicit RigctlClientModel(std::string name) : name_(std::move(name)) {}

  // The program took these bytes of the client at the time given.
  void taken(std::string_view bytes, TimePoint now);
  // The program took the client's end of input: it sends nothing more, and the line it was
  // sending is whole.
  void inputEnded();
  bool hasEndedInput() const { return inputEnded_; }
  // The program sent the client this text at the time given: it must continue the answers due,
  // in order, or cut the line arriving.
  void answered(std::string_view text, TimePoint now);
  // The program closed the connection.
  void closedByProgram() { closed_ = true; }
  bool closed() const { return closed_; }

  // The input the server may be holding for the client ahead of its answers: the requests after
  // the oldest one unanswered, the blank lines among them and the line now arriving.
  std::size_t heldAhead() const;
  // Every request has had its whole answer (a line still arriving is not a request yet).
  bool allAnswered() const { return due_.empty() && received_.empty(); }
  // A quit has been answered, so the connection must close.
  bool quitAnswered() const { return quitAnswered_; }
  // The line arriving has been cut, so the connection must close.
  bool lineCut() const { return lineCut_; }
  // When the first byte of the line arriving (an overlong one's too) was taken; none when no
  // line is arriving.
  std::optional<TimePoint> lineArrivingSince() const;
  // The requests still unanswered, for messages.
  std::string dueText() const;
  // Keeps every whole answer read from now on (a flood's would be many), for answers().
  void keepAnswers() { keepAnswers_ = true; }
  const std::vector<std::string>& answers() const { return answers_; }

  // How a plain answer that succeeds ends.
  enum class Plain : unsigned char {
    Values,     // after its values (a listing's one line, which may be empty, among them)
    UpToDone,   // at its "done" line
    UpToBlank,  // at its empty line
    UpToRprt,   // at its "RPRT n" line
  };

 private:
  struct Due {
    std::string request;  // the line (its start), for messages
    bool extended = false;
    char separator = '\n';
    bool mustFail = false;   // not text, too long, or no such command
    bool plainOnly = false;  // not text, or too long: no form can be read from it
    bool quit = false;
    int values = 0;
    Plain plain = Plain::Values;
    bool block = false;       // extended: free lines up to the line of its "RPRT n"
    bool emptyValue = false;  // its one value line may be empty (a listing of nothing)
    bool bare = false;        // extended: values without labels
    bool thenRprt = false;    // plain: "RPRT 0" after the values
    bool ownLine = false;     // extended: the values end their own line
    bool checkVfo = false;    // \chk_vfo: its value alone, labelled when extended
    std::string header;       // the extended answer's first record
    std::size_t held = 0;
    std::size_t blankAfter = 0;  // bytes of blank lines after it
  };

  void lineArrived(std::string_view line);
  void expect(Due due);
  // Reads the first answer due from what was received; false while it is not whole.
  bool readOneAnswer();
  bool readPlain(const Due& due, std::size_t& end);
  bool readExtended(const Due& due, std::size_t& end);
  // The request and the answer received to it, for messages.
  std::string exchange(const Due& due, std::size_t answerLength) const;
  [[noreturn]] void wrong(std::string_view promise, std::string_view detail) const;

  std::string name_;
  std::string partial_;       // the line arriving
  TimePoint arrivingFrom_{};  // when its first byte was taken
  bool skipping_ = false;     // the rest of an overlong line, up to its line end
  bool afterCr_ = false;      // the last line ended with CR: an LF now belongs to it
  bool vfoMode_ = false;      // rigctld's VFO mode, from the request that set it on
  bool inputEnded_ = false;
  std::deque<Due> due_;
  std::size_t heldInDue_ = 0;  // held and blankAfter of every Due
  std::string received_;       // answers not yet read whole
  bool keepAnswers_ = false;
  std::vector<std::string> answers_;
  bool quitAnswered_ = false;
  bool lineCut_ = false;
  bool closed_ = false;
};

}  // namespace quorvan::fuzz
