/*
 * Builds the help dialog's node tree and the key table printed on its card. BuildHelp sets up a
 * holder, a layer and a card, then sends the fixed text, the key rows and the about lines through
 * one Writer, whose running height places each line below the last. KeyTable derives its rows from
 * the engine's binding lists, so the help follows a changed binding without an edit to the layout.
 * The Close button goes wherever the writing ends, and the layer is hidden once it is filled.
 */
#include "ui/templates/HelpViews.h"

#include "engine/KeyBindings.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
#include "ui/dialogs/UIHelp.h"
#include "ui/templates/ViewKit.h"

using eng::Node;
using Palette = ViewKit::Palette;

namespace {

constexpr float kCardWidth = 660.0f;
// Fixed, not fitted to the writing: the text above and below the key rows and the Close button
// take 858 units, so 11 rows of 32 end at 1210, while a twelfth would end at 1242, past the card's
// edge.
constexpr float kCardHeight = 1236.0f;
constexpr float kRowHeight = 32.0f;
constexpr float kTextWidth = 616.0f;

// What a key the screens read does.
const char* ActionOf(eng::Key key) {
    switch (key) {
        case eng::Key::back:
            return "back: close the top dialog";
        case eng::Key::tab:
        case eng::Key::shiftTab:
            return "move the focus";
        case eng::Key::up:
        case eng::Key::down:
        case eng::Key::left:
        case eng::Key::right:
            return "move the focus around";
        case eng::Key::enter:
        case eng::Key::space:
            return "press the focused control";
        case eng::Key::ctrlZ:
            return "undo (practice games)";
        case eng::Key::h:
            return "hint (practice games)";
        case eng::Key::v:
            return "computer's view (practice)";
        case eng::Key::f1:
            return "this help";
    }
    // A key without a case gets an empty action, and KeyTable still makes a row of it, so a new
    // binding needs its wording above.
    return "";
}

// The card's writing, top to bottom; a line is a heading when it starts with '#'.
const char* const kText[] = {
    "#How to play",
    "You are O. Take turns placing a piece on",
    "an empty cell. The first unbroken line of the",
    "length shown above the board wins: across,",
    "down or diagonally. When no line can be",
    "completed any more, the round is a draw.",
    "#Levels",
    "Three wins on a level open the next one;",
    "after the twelfth, the way on leads back",
    "to the first.",
    "#Practice games",
    "In custom and two-player games, Undo takes",
    "back your move, Hint shows a strong cell and",
    "the computer's view shows how it rates cells.",
};

// Keeps a cursor, in units from the card's top, that each call moves down, so the order of calls
// is the order on the card. It holds the card by reference and must not outlive it.
class Writer {
  public:
    explicit Writer(Node& card) : card_(card) {}
    void Line(const std::string& text, bool heading) {
        // The extra gap goes above a heading only: the first one moves the cursor from 92 to 110,
        // is centred at 126 and leaves it at 142.
        y_ += heading ? 18.0f : 0.0f;
        ViewKit::Label(card_, heading ? "Heading" : "Line", text, y_ + kRowHeight * 0.5f,
                       {kTextWidth, kRowHeight},
                       {.fontSize = heading ? 27.0f : 22.0f,
                        .color = heading ? Palette::ink : Palette::softInk,
                        .bold = heading})
            .align = eng::Text::Align::left;
        y_ += kRowHeight;
    }
    // One line a row, so no column can be pushed into the next by the smallest windows' text.
    void KeyLine(const HelpViews::KeyRow& row) {
        ViewKit::Label(card_, "Key", row.keys + ": " + row.action, y_ + kRowHeight * 0.5f,
                       {kTextWidth, kRowHeight}, {.fontSize = 22.0f})
            .align = eng::Text::Align::left;
        y_ += kRowHeight;
    }
    float y() const { return y_; }
    void Skip(float units) { y_ += units; }

  private:
    Node& card_;
    float y_ = 92.0f;
};

}  // namespace

std::vector<HelpViews::KeyRow> HelpViews::KeyTable() {
    // Keys that do the same are one row, in the bindings' order.
    std::vector<KeyRow> rows;
    for (const eng::KeyBinding& binding : eng::kKeyBindings) {
        const std::string action = ActionOf(binding.key);
        // Only the row before is compared, so keys sharing an action merge only when they are
        // neighbours in the bindings.
        if (!rows.empty() && rows.back().action == action) {
            rows.back().keys += ", " + std::string(binding.chord);
            continue;
        }
        rows.push_back({std::string(binding.chord), action});
    }
    // The same rows carry on, so the first window shortcut can join the last key binding's row if
    // their actions match.
    for (const eng::WindowShortcut& shortcut : eng::kWindowShortcuts) {
        if (!rows.empty() && rows.back().action == shortcut.action) {
            rows.back().keys += ", " + std::string(shortcut.chord);
            continue;
        }
        rows.push_back({std::string(shortcut.chord), std::string(shortcut.action)});
    }
    return rows;
}

UIHelp& HelpViews::BuildHelp(eng::Scene& scene, const std::string& version) {
    // The holder stays active, so the help hears F1 from every screen; the layer comes and goes.
    Node& root = ViewKit::Screen(scene, "UIHelp");
    auto& help = root.AddComponent<UIHelp>();
    Node& layer = root.CreateChild("Layer");
    layer.Stretch();
    ViewKit::Backdrop(layer, Palette::dim);
    Node& card = ViewKit::Card(layer, "Panel", {kCardWidth, kCardHeight});
    ViewKit::Label(card, "Title", "Help", 56.0f, {kTextWidth, 72.0f},
                   {.fontSize = 52.0f, .bold = true});
    Writer writer(card);
    for (const char* line : kText)
        writer.Line(line[0] == '#' ? line + 1 : line, line[0] == '#');
    writer.Line("Keys", true);
    for (const KeyRow& row : KeyTable())
        writer.KeyLine(row);
    writer.Line("About", true);
    writer.Line("Kinrow " + version + ": noughts and crosses on boards", false);
    writer.Line("up to 9x9, won by three, four or five in a row.", false);
    writer.Skip(12.0f);
    // Half the button's height of 88 is added because the position is its middle; its top edge
    // then meets the cursor.
    eng::Button& close = ViewKit::Button(card, "Close", "Close", writer.y() + 44.0f,
                                         {300.0f, 88.0f}, ViewKit::Style::secondary);
    close.AddListener([&help] { help.Close(); });
    help.uiLayer = &layer;
    help.uiClose = &close;
    layer.SetActive(false);
    return help;
}
