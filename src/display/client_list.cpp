#include "display/client_list.hpp"

#include <string>

#include "display/prompt_bar.hpp"

namespace quorvan {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstClientRow = 4;
constexpr int kTransmitterRow = 24;

// The columns of a client's row, with their headings; each item is cut where the next begins.
struct Column {
  int col;
  int fg;  // on black
  std::string_view heading;
};
constexpr Column kName{1, 13, "CLIENT"};
constexpr Column kProtocol{15, 10, "PROTOCOL"};
constexpr Column kAddress{29, 11, "ADDRESS"};
constexpr Column kSince{53, 14, "SINCE"};
constexpr Column kRequests{62, 10, "REQUESTS"};
constexpr Column kKey{72, 12, "KEY"};
constexpr Column kColumns[] = {kName, kProtocol, kAddress, kSince, kRequests, kKey};
constexpr int kHeadingColour = 7;

// The set row: its label, the set's time and the set in the client's words.
constexpr std::string_view kSetLabel = "LAST SET: ";
constexpr int kSetTimeColumn = 11;
constexpr int kSetTextColumn = 21;

constexpr std::string_view kShortened = "...";

std::string_view protocolText(SharedPort port) {
  return port == kFlrigPort ? "flrig XML-RPC" : "Hamlib rigctl";
}

// What came from a client, as the screen can show it: bytes outside printable ASCII as "?".
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x7E) c = '?';
  }
  return shown;
}

// The text within width columns: a longer one ends in "..." where it is cut.
std::string shortened(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  return std::string(text.substr(0, width - kShortened.size())) + std::string(kShortened);
}

// An address within width columns: the port stays whole, the host is cut in front of it.
std::string shortenedAddress(std::string_view address, std::size_t width) {
  if (address.size() <= width) return std::string(address);
  const auto colon = address.rfind(':');
  const std::string_view port = colon == std::string_view::npos ? "" : address.substr(colon);
  if (port.size() + kShortened.size() >= width) return shortened(address, width);
  return shortened(address.substr(0, colon), width - port.size()) + std::string(port);
}

std::size_t widthOf(const Column& column, int next) {
  return static_cast<std::size_t>(next - column.col - 1);
}

void paintClient(Screen& s, int row, const ClientListing& client) {
  s.writeAt(row, kName.col, kName.fg, 0,
            shortened(clientName(client.port, client.id), widthOf(kName, kProtocol.col)));
  s.writeAt(row, kProtocol.col, kProtocol.fg, 0, protocolText(client.port));
  s.writeAt(
      row, kAddress.col, kAddress.fg, 0,
      client.peer.empty() ? "?" : shortenedAddress(client.peer, widthOf(kAddress, kSince.col)));
  s.writeAt(row, kSince.col, kSince.fg, 0, timeText(client.connectedAt));
  s.writeAt(row, kRequests.col, kRequests.fg, 0,
            shortened(std::to_string(client.requests), widthOf(kRequests, kKey.col)));
  if (client.holdsKey) s.writeAt(row, kKey.col, kKey.fg, 0, "KEYED");

  s.writeAt(row + 1, 1, 15, 0, kSetLabel);
  if (client.lastSet.empty()) {
    s.writeAt(row + 1, kSetTimeColumn, 15, 0, "nothing yet");
    return;
  }
  s.writeAt(row + 1, kSetTimeColumn, 14, 0, timeText(client.lastSetAt));
  const auto room = static_cast<std::size_t>(Screen::kCols - kSetTextColumn + 1);
  s.writeAt(row + 1, kSetTextColumn, 15, 0, shortened(printable(client.lastSet), room));
}

void paintClients(Screen& s, const SharedRadioUse& use) {
  const auto count = static_cast<int>(use.clients.size());
  const std::string connected = " " + std::to_string(count) + " CONNECTED ";
  s.writeAt(kTitleRow, Screen::kCols - static_cast<int>(connected.size()) + 1, 15, 4, connected);
  if (count == 0) {
    s.writeAt(kFirstClientRow, 1, 15, 0, "NO CLIENT CONNECTED");
    return;
  }
  for (const Column& column : kColumns) {
    s.writeAt(kHeadingRow, column.col, kHeadingColour, 0, column.heading);
  }
  // With more clients than places, the last place tells how many are not shown.
  const int shown = count > kClientsShown ? kClientsShown - 1 : count;
  for (int i = 0; i < shown; ++i) {
    paintClient(s, kFirstClientRow + 2 * i, use.clients[static_cast<std::size_t>(i)]);
  }
  // (At least two: one more would have had the place.)
  if (shown < count) {
    s.writeAt(kFirstClientRow + 2 * shown, 1, 14, 0,
              "AND " + std::to_string(count - shown) + " MORE CLIENTS, NOT SHOWN");
  }
}

void paintTransmitter(Screen& s, const SharedRadioUse& use) {
  constexpr std::string_view kLabel = "TRANSMITTER: ";
  s.writeAt(kTransmitterRow, 1, 15, 0, kLabel);
  const int col = 1 + static_cast<int>(kLabel.size());
  if (use.operatorKey) {
    s.writeAt(kTransmitterRow, col, 12, 0, "KEYED BY THE OPERATOR (F10)");
    return;
  }
  for (const ClientListing& client : use.clients) {
    if (client.holdsKey) {
      s.writeAt(kTransmitterRow, col, 12, 0, "KEYED BY " + clientName(client.port, client.id));
      return;
    }
  }
  if (use.keyOfClosedConnection) {
    s.writeAt(kTransmitterRow, col, 12, 0,
              "KEYED BY " + *use.keyOfClosedConnection + ", WHOSE CONNECTION CLOSED");
    return;
  }
  s.writeAt(kTransmitterRow, col, 7, 0, "NOT KEYED BY A CLIENT OR BY F10");
}

}  // namespace

void paintClientList(Screen& s, const std::optional<SharedRadioUse>& use) {
  s.setColours(0, 0);
  s.clear();
  clearPromptBar(s);
  s.writeAt(kTitleRow, 1, 15, 4, kClientListTitle);
  s.writeAt(kPromptBarRow, kClientListPromptColumn, 15, 3, kClientListPrompt);
  if (!use) {
    s.writeAt(kFirstClientRow, 1, 15, 0, "THE RADIO IS NOT SHARED (--share, --share-xmlrpc)");
    return;
  }
  paintClients(s, *use);
  paintTransmitter(s, *use);
}

}  // namespace quorvan
