// A small model of an xterm-like terminal for the console tests: it applies the bytes curses
// sends (cursor moves, erases, repeats, colours, blink, reverse video, the line-drawing
// set, UTF-8) to a grid,
// so a test can ask what a cell shows instead of matching escape sequences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvan::testing_support {

// Replays terminal output onto a grid of cells that tests can read back. The bytes given to apply
// are split by step, which sends printable characters to put and bracketed escape sequences to
// csi; csi moves the cursor, erases, repeats, or changes the pen through sgr. Cursor, pen,
// line-drawing flag and last character persist between calls, so output may arrive in several
// pieces. An escape sequence or UTF-8 character must arrive whole in one piece, because step keeps
// no partial input.
struct ModelCell {
  char32_t ch = U' ';
  int fg = -1;  // -1: the terminal's default
  int bg = -1;
  bool blink = false;
  bool bold = false;
  bool reverse = false;
  bool lineDrawing = false;  // written while the line-drawing set was selected
};

class TerminalModel {
 public:
  TerminalModel(int cols, int rows)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

  void apply(std::string_view bytes) {
    // step returns where the next unit starts. For a sequence cut off at the end that can be one
    // past size, hence < and not !=.
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }

  const ModelCell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // The characters of a row from col, as UTF-32.
  std::u32string text(int row, int col, int width) const {
    std::u32string out;
    for (int c = col; c < col + width; ++c) out += cell(row, c).ch;
    return out;
  }
  // What the next character would be written in: colours and attributes.
  const ModelCell& pen() const { return pen_; }
  // Holds just the final byte of each CSI sequence that csi has no case for; private-mode
  // sequences and other escapes are skipped without an entry.
  std::vector<std::string> unknownSequences;

 private:
  // Row by row, unchecked: with 80 columns, row 2, column 5 is cell 165.
  std::size_t index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }

  void put(char32_t ch) {
    // The wrap waits for the next character: after a write in the last column col_ equals cols_,
    // so a full line followed by a carriage return stays on its row. The bottom row does not
    // scroll; writing goes on at its column 0.
    if (col_ >= cols_) {
      col_ = 0;
      if (row_ < rows_ - 1) ++row_;
    }
    ModelCell& c = cells_[index(row_, col_)];
    c = pen_;
    c.ch = ch;
    c.lineDrawing = lineDrawing_;
    last_ = ch;
    ++col_;
  }

  void erase(int fromRow, int fromCol, int toRow, int toCol) {  // inclusive start, exclusive end
    // Both ends become flat positions, so a range can span rows and (rows_, 0) means the end of
    // the grid. In 80 by 25, rows 24 to 25 cover cells 1920 to 1999.
    for (int i = fromRow * cols_ + fromCol; i < toRow * cols_ + toCol; ++i) {
      // Erased cells take the pen's colours but not its blink, bold or reverse.
      cells_[static_cast<std::size_t>(i)] = ModelCell{U' ', pen_.fg, pen_.bg};
    }
  }

  void sgr(const std::vector<int>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int p = params[i];
      if (p == 0) {
        pen_ = ModelCell{};
      } else if (p == 1) {
        pen_.bold = true;
      } else if (p == 5) {
        pen_.blink = true;
      } else if (p == 7) {
        pen_.reverse = true;
      } else if (p == 27) {
        pen_.reverse = false;
      } else if (p == 22) {
        pen_.bold = false;
      } else if (p == 25) {
        pen_.blink = false;
      } else if (p >= 30 && p <= 37) {
        pen_.fg = p - 30;
      } else if (p >= 40 && p <= 47) {
        pen_.bg = p - 40;
      } else if (p >= 90 && p <= 97) {
        pen_.fg = p - 90 + 8;
      } else if (p >= 100 && p <= 107) {
        pen_.bg = p - 100 + 8;
      } else if (p == 39) {
        pen_.fg = -1;
      } else if (p == 49) {
        pen_.bg = -1;
      } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
        (p == 38 ? pen_.fg : pen_.bg) = params[i + 2];
        // Steps over the 5 and the colour number. Otherwise 38;5;1 would also switch on blink and
        // bold.
        i += 2;
      }
    }
  }

  void csi(char final, const std::vector<int>& params, bool privateMode) {
    auto arg = [&](std::size_t i, int otherwise) {
      // A zero counts as missing, so CSI H and CSI 0;0H both go to the top left.
      return i < params.size() && params[i] != 0 ? params[i] : otherwise;
    };
    if (privateMode) return;  // modes such as the cursor's visibility
    switch (final) {
      case 'H':
        row_ = arg(0, 1) - 1;
        col_ = arg(1, 1) - 1;
        break;
      case 'd':
        row_ = arg(0, 1) - 1;
        break;
      case 'G':
        col_ = arg(0, 1) - 1;
        break;
      case 'A':
        row_ -= arg(0, 1);
        break;
      case 'B':
        row_ += arg(0, 1);
        break;
      case 'C':
        col_ += arg(0, 1);
        break;
      case 'D':
        col_ -= arg(0, 1);
        break;
      case 'K':
        erase(row_, col_, row_, cols_);
        break;
      case 'X':
        erase(row_, col_, row_, std::min(cols_, col_ + arg(0, 1)));
        break;
      case 'J':
        if (arg(0, 0) == 2) {
          erase(0, 0, rows_, 0);
        } else {
          erase(row_, col_, rows_, 0);
        }
        break;
      case 'b':
        // Goes through put, so repeats use the current pen, advance the cursor and wrap.
        for (int n = arg(0, 1); n > 0; --n) put(last_);
        break;
      case 'm':
        // A bare CSI m means reset, but sgr would do nothing with an empty list.
        sgr(params.empty() ? std::vector<int>{0} : params);
        break;
      default:
        unknownSequences.push_back(std::string("CSI ") + final);
    }
    row_ = std::max(0, std::min(row_, rows_ - 1));
    // col_ may stay equal to cols_, so a colour change after the last column does not lose the
    // pending wrap.
    col_ = std::max(0, std::min(col_, cols_));
  }

  std::size_t step(std::string_view b, std::size_t i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b && i + 1 < b.size()) {
      const char next = b[i + 1];
      if (next == '(' && i + 2 < b.size()) {
        lineDrawing_ = b[i + 2] == '0';
        return i + 3;
      }
      if (next == ')' && i + 2 < b.size()) return i + 3;  // G1 is the line-drawing set
      if (next != '[') return i + 2;                      // ESC 7, ESC 8, ESC =, ESC > and the like
      std::size_t j = i + 2;
      const bool privateMode = j < b.size() && (b[j] == '?' || b[j] == '>');
      if (privateMode) ++j;
      std::vector<int> params;
      int value = 0;
      bool any = false;
      for (; j < b.size(); ++j) {
        const char p = b[j];
        if (p >= '0' && p <= '9') {
          value = value * 10 + (p - '0');
          any = true;
        } else if (p == ';') {
          params.push_back(value);
          value = 0;
          any = false;
        } else {
          break;
        }
      }
      // The last number has no semicolon after it and is added here. "1;" gives {1, 0}; no digits
      // or semicolons leave the list empty.
      if (any || !params.empty()) params.push_back(value);
      if (j < b.size()) csi(b[j], params, privateMode);
      return j + 1;
    }
    if (c == '\r') {
      col_ = 0;
      return i + 1;
    }
    if (c == '\n') {
      if (row_ < rows_ - 1) ++row_;
      return i + 1;
    }
    if (c == '\b') {
      if (col_ > 0) --col_;
      return i + 1;
    }
    if (c == 0x0E || c == 0x0F) {  // shift out to G1 (line drawing) and back in to G0
      lineDrawing_ = c == 0x0E;
      return i + 1;
    }
    if (c < 0x20) return i + 1;
    // UTF-8
    std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte. For E2 94 80 the mask is 0x0F, leaving 2; the two
    // following bytes make it 0x94, then 0x2500.
    char32_t ch = length == 1 ? c : c & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < b.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3F);
    }
    put(ch);
    return i + length;
  }

  int cols_, rows_;
  int row_ = 0, col_ = 0;
  ModelCell pen_{};
  bool lineDrawing_ = false;
  char32_t last_ = U' ';
  std::vector<ModelCell> cells_;
};

}  // namespace quorvan::testing_support
