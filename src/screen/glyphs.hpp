// The code-page-437 characters the screens use.
#pragma once

namespace quorvan::glyph {

// Names the single bytes that draw frames, markers and arrows in a screen cell. Codes from \x80 up
// are negative where char is signed, so Screen::write casts them to unsigned bytes.
inline constexpr char kCornerDot = '\xF9';         // ∙
inline constexpr char kHorizontal = '\xC4';        // ─
inline constexpr char kTeeDown = '\xC2';           // ┬
inline constexpr char kCornerTopRight = '\xBF';    // ┐
inline constexpr char kCornerBottomLeft = '\xC0';  // └
inline constexpr char kTeeUp = '\xC1';             // ┴
inline constexpr char kBlock = '\xFE';             // ■
// From here on the codes are control characters in ASCII; \x1B is escape.
inline constexpr char kMarkerRight = '\x10';       // ►
inline constexpr char kMarkerLeft = '\x11';        // ◄
inline constexpr char kArrowUp = '\x18';           // ↑
inline constexpr char kArrowDown = '\x19';         // ↓
inline constexpr char kArrowRight = '\x1A';        // →
inline constexpr char kArrowLeft = '\x1B';         // ←

}  // namespace quorvan::glyph
