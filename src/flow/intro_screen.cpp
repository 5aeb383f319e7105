// The IntroScreen and its port question: a port key, or a key that ends the program.
#include <array>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/start_program.hpp"
#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

struct Line {
  int row;
  int col;
  int fg;
  std::string_view text;
};

constexpr auto kIntroLines = std::to_array<Line>({
    {11, 3, 7, " This program is intended for entertainment purposes only. The user of "},
    {12, 3, 7, " this program assumes all risk for any consequential loss or damage."},
    {14, 3, 11, " The TS-450S can often take over one second to issue a reply to a command"},
    {15, 3, 11, " so please be patient. This program can only be enjoyed to its fullest if"},
    {16, 3, 11, " you read and understand both the TS-450S Instruction Manual and External"},
    {17, 3, 11, " Control Instruction Manual. Have fun and 73."},
});

struct Piece {
  int fg;
  std::string_view text;
};

// The port question, one run of text on row 22 from column 3.
constexpr auto kPortQuestion = std::to_array<Piece>({
    {14, " Which Comport is your"},
    {31, " IF-232C "},
    {14, "connected to ?  "},
    {14, "Comport ("},
    {31, "1"},
    {14, ")  "},
    {14, " Comport ("},
    {28, "2"},
    {14, ") "},
});

// A new user must be able to leave without choosing a port: Q, Esc, and Ctrl-C, which reaches
// the program as a key because the terminal is in raw mode.
constexpr std::string_view kLeavingKeys = "qQ\x1b\x03";

}  // namespace

void introScreen(Context& ctx) {
  Screen& s = ctx.screen();
  s.writeAt(5, 27, 11, 0, " QUORVAN");
  s.writeAt(7, 26, 23, 0, std::string(30, glyph::kHorizontal));
  for (const Line& line : kIntroLines) s.writeAt(line.row, line.col, line.fg, 0, line.text);
  s.moveTo(22, 3);
  for (const Piece& piece : kPortQuestion) {
    s.setColours(piece.fg, 0);
    s.write(piece.text);
  }
  ctx.present();

  // Only a key pressed after the question is shown counts.
  for (KeyCode key = ctx.discardThenWaitKey();; key = ctx.waitKey()) {
    const std::uint8_t c = key.firstCode();
    if (c >= '1' && c <= '4') {
      ctx.state().portChoice = static_cast<char>(c);
      return;
    }
    if (key.text.size() == 1 && kLeavingKeys.find(key.text[0]) != std::string_view::npos) {
      // Nothing has been opened yet and the session log is empty: the program simply ends.
      s.setColours(7, 0);
      s.clear();
      ctx.present();
      throw QuitRequest{};
    }
  }
}

}  // namespace quorvan
