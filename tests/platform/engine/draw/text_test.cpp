// Labels (atlas, TrueType, bitmap font) and their sizes; the edit box as a keyboard drives it.
#include "DrawingWorld.h"
#include "engine/draw/EditBox.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Scale9Sprite.h"

namespace drawingtest {
namespace {

using engine::Rect;
using engine::Size;

class Text : public DrawingWorld {};

// An atlas label draws from an image cut into equal cells, and a character's cell is its code
// minus the code of the first character. Each character is one cell wide, so "09" is 2 x 11 = 22
// wide and ":125;" is 5 x 11 = 55.
TEST_F(Text, AtlasLabelCellsFollowCodeOrderFromTheFirstCharacter) {
    // 12 cells of 11 x 19: "0".."9", then ':' and ';'.
    auto* label = engine::LabelAtlas::create("09", "extension/shuzi_jinqian_11x19.png", 11, 19, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(22, 19));
    EXPECT_EQ(label->getItemsPerRow(), 12);
    label->setString(":125;");
    EXPECT_EQ(label->getContentSize(), Size(55, 19));
    EXPECT_EQ(label->glyphIndexAt(0), 10);  // ':' is the eleventh glyph
    EXPECT_EQ(label->glyphIndexAt(4), 11);  // ';' the twelfth
    // The argument is a position in the string, not a glyph number. Position 1 holds '1', glyph 1,
    // so x is 1 x 11; position 0 holds ':', glyph 10, so x is 110.
    EXPECT_EQ(label->glyphRectAt(1), Rect(11, 0, 11, 19));
    EXPECT_EQ(label->glyphRectAt(0), Rect(110, 0, 11, 19));
    label->setString("/<");  // before the first cell and past the last
    // '/' comes right before '0' and would be cell -1; '<' would be cell 12, one past the last
    // index of 11. Both give -1, and a glyph of -1 has an empty rect.
    EXPECT_EQ(label->glyphIndexAt(0), -1);
    EXPECT_EQ(label->glyphIndexAt(1), -1);
    EXPECT_EQ(label->glyphRectAt(0), Rect());
    EXPECT_EQ(label->describeExtra(), "text=\"/<\" file=extension/shuzi_jinqian_11x19.png");

    // A cell width of 0 cannot be laid out, so no label is made. A missing image, next, is treated
    // more mildly.
    EXPECT_EQ(engine::LabelAtlas::create("1", "pic/zi_11x16.png", 0, 16, '0'), nullptr);
    auto* noImage = engine::LabelAtlas::create("12", "pic/none_11x16.png", 11, 16, '0');
    ASSERT_NE(noImage, nullptr);
    EXPECT_EQ(noImage->getContentSize(), Size(22, 16));  // layout still holds
    // Without an image there are no cells to point into, so even '1' has no glyph; the size comes
    // from the given cell size, 2 x 11 by 16.
    EXPECT_EQ(noImage->glyphIndexAt(0), -1);
}

// Label sizes are computed from the font size alone: a narrow character is half the font size
// wide, a wide one the full size, and a line is 1.25 times the font size high. Layout checks
// therefore give the same numbers whatever fonts a machine has.
TEST_F(Text, TrueTypeLabelSizesFollowTheFixedMetrics) {
    // An empty Size() leaves the label free to take the size of its text. A width with height 0
    // wraps the text and lets the height follow; with both given, the box is the size.
    struct Case {
        const char* text;
        float fontSize;
        Size dimensions;
        Size expected;
        size_t lines;
    };
    // Rounding up applies to the total and not to each line: two lines of 22.5 make 45, where
    // rounding each would give 46. The long word is 120 wide, so in a width of 50 it is cut into
    // 5, 5 and 2 characters. An empty text has no lines and no height.
    const Case cases[] = {
        {"", 20, Size(), Size(0, 0), 0},
        {"Hello", 20, Size(), Size(50, 25), 1},                            // 5 x 10
        {"ab\ncdef", 18, Size(), Size(36, 45), 2},                         // 4 x 9, 2 x 22.5
        {"\xe4\xbd\xa0\xe5\xa5\xbd", 21, Size(), Size(42, 27), 1},         // two wide characters, ceil(26.25)
        {"one two three", 20, Size(60, 0), Size(60, 75), 3},               // "one two" is 70: wraps at spaces
        {"one two three", 20, Size(80, 0), Size(80, 50), 2},
        {"one two three", 20, Size(60, 100), Size(60, 100), 3},            // the box is the size
        {"abcdefghijkl", 20, Size(50, 0), Size(50, 75), 3},                // a long word breaks inside
    };
    for (const auto& c : cases) {
        auto* label = engine::LabelTTF::create(c.text, "fonts/arial.ttf", c.fontSize, c.dimensions,
                                               engine::TextHAlignment::Left);
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->getContentSize(), c.expected) << c.text;
        EXPECT_EQ(label->getLines().size(), c.lines) << c.text;
    }
    auto* wrapped = engine::LabelTTF::create("one two three", "Arial", 20, Size(60, 0), engine::TextHAlignment::Left);
    const std::vector<std::string> lines = {"one", "two", "three"};
    // The spaces at which the text wraps are dropped and belong to neither line.
    EXPECT_EQ(wrapped->getLines(), lines);
}

TEST_F(Text, TrueTypeLabelKeepsFontAlignmentColourAndText) {
    auto* label = engine::LabelTTF::create("Email:", "fonts/neusa_bold.ttf", 19, Size(120, 30),
                                           engine::TextHAlignment::Right, engine::TextVAlignment::Center);
    EXPECT_TRUE(label->isFontFileFound());
    EXPECT_EQ(label->getFontName(), "fonts/neusa_bold.ttf");
    EXPECT_EQ(label->getFontSize(), 19);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
    label->setColor({10, 20, 30});
    EXPECT_EQ(label->getColor(), engine::Color3B(10, 20, 30));
    label->setString("Password:");
    EXPECT_EQ(label->describeExtra(), "text=\"Password:\"");
    label->setFontSize(10);
    // Clearing the box lets the size follow the text again; with the 120 x 30 box still set, the
    // new text and font size would not show in the content size.
    label->setDimensions(Size());
    EXPECT_EQ(label->getContentSize(), Size(45, 13));  // 9 x 5, ceil(12.5)

    // A missing font file does not stop the label from being made; isFontFileFound() and the log
    // are the ways to notice it.
    auto* missing = engine::LabelTTF::create("x", "fonts/missing.ttf", 12);
    EXPECT_FALSE(missing->isFontFileFound());
    EXPECT_TRUE(logContains("font file not found: fonts/missing.ttf"));
    EXPECT_TRUE(engine::LabelTTF::create("x", "Arial", 12)->isFontFileFound());  // a system font name
}

// Uses a small font whose numbers are known, so each expected size can be added up by hand. The
// ids are character codes: 49 is '1', 50 is '2', 37 is '%' and 32 is the space.
TEST_F(Text, BitmapFontLabelSizesComeFromTheFontFile) {
    writeFile("fonts/pin.fnt",
              "info face=\"pin\" size=20\n"
              "common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"pin.png\"\n"
              "char id=49 xadvance=9\nchar id=50 xadvance=11\nchar id=37 xadvance=14\nchar id=32 xadvance=5\n"
              "kerning first=49 second=50 amount=-2\n");
    // The font names its page as plain "pin.png", so the picture has to lie beside the .fnt file;
    // the 64 x 64 texture checked below shows that it was found there.
    writeFile("fonts/pin.png", pngBytes(64, 64));
    auto* label = engine::LabelBMFont::create("12%", "fonts/pin.fnt");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isFontLoaded());
    // Advances of 9, 11 and 14, less 2 for the pair '1' '2', make 32; the height is one line of
    // 24.
    EXPECT_EQ(label->getContentSize(), Size(9 - 2 + 11 + 14, 24));
    EXPECT_EQ(label->getTexture()->getContentSize(), Size(64, 64));
    label->setString("21\n1");
    // Kerning depends on the order: the pair is '1' then '2', so "21" keeps its full 11 + 9 = 20.
    // The width is that of the widest line, and the height is 2 x 24.
    EXPECT_EQ(label->getContentSize(), Size(20, 48));
    label->setString("1 1 1 1");
    // Two characters with a space take 9 + 5 + 9 = 23 and fit into 30; a third would make 37. So
    // the four fall into two lines.
    label->setWidth(30);
    EXPECT_EQ(label->getLines().size(), 2u);
    EXPECT_EQ(label->getContentSize().height, 48);

    // The generated pack's font loads the same way.
    auto* task = engine::LabelBMFont::create("0", "fonts/wuqiUpdate.fnt");
    ASSERT_TRUE(task->isFontLoaded());
    EXPECT_EQ(task->getContentSize(), Size(18, 30));

    auto* missing = engine::LabelBMFont::create("abc", "fonts/none.fnt");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isFontLoaded());
    // Without a font there are no advances to add up, so the size is zero, but the text is kept.
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(missing->getString(), "abc");
    EXPECT_TRUE(logContains("font file not found: fonts/none.fnt"));
}

// Writes each callback as text into one list, so a test can compare the whole sequence at once:
// which calls came, in what order, and with what text.
class RecordingDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(engine::EditBox*) override { events.push_back("begin"); }
    // This callback brings no text, so it is read from the box; the entry thus shows what the box
    // holds at the moment editing ends.
    void editBoxEditingDidEnd(engine::EditBox* box) override { events.push_back("end:" + box->getText()); }
    void editBoxTextChanged(engine::EditBox*, const std::string& text) override { events.push_back("changed:" + text); }
    void editBoxReturn(engine::EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

// Builds the same field for both tests; masked switches on the password flag and changes nothing
// else, so differences in behaviour come from that flag. The caller gets a plain pointer and has
// to add the box to a parent if it is to last.
engine::EditBox* makeField(bool masked) {
    auto* background = engine::Scale9Sprite::create("engine/panel.png");
    auto* box = engine::EditBox::create(Size(156, 30), background);
    box->setFont("fonts/arial.ttf", 14);
    box->setPlaceholderFont("fonts/arial.ttf", 14);
    box->setFontColor({255, 255, 255});
    box->setPlaceHolder("Guest");
    box->setReturnType(engine::KeyboardReturnType::Done);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    if (masked) box->setInputFlag(engine::EditBoxInputFlag::Password);
    return box;
}

TEST_F(Text, PasswordFieldKeepsTheTextAndShowsDots) {
    engine::EditBox* box = makeField(true);
    scene()->addChild(box);
    RecordingDelegate delegate;
    box->setDelegate(&delegate);
    EXPECT_EQ(box->getDisplayedText(), "Guest");  // the placeholder while empty
    EXPECT_TRUE(box->isShowingPlaceholder());

    ASSERT_TRUE(box->beginEditing());
    // The text has six characters but seven bytes, as the accented letter takes two in UTF-8. The
    // mask counts characters, so six dots are expected, each of three bytes.
    box->insertText("s3cr\xc3\xa9t");
    EXPECT_EQ(box->getText(), "s3cr\xc3\xa9t");
    EXPECT_EQ(box->getDisplayedText(), "\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f");
    // The label must hold the dots as well, since it is what gets drawn; a mask applied in
    // getDisplayedText() alone would not hide anything on screen.
    EXPECT_EQ(box->getLabel()->getString(), box->getDisplayedText());
    EXPECT_EQ(box->describeExtra().find("s3cr"), std::string::npos);  // the dump never shows it
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "s3cr\xc3\xa9");
    // The text is taken up to the line break: '!' goes in, the break ends editing, and the rest is
    // dropped.
    box->insertText("!\nignored");  // the return key ends the input
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "s3cr\xc3\xa9!");
    // Each change is reported with the complete text and not just the new part. On return, the end
    // of editing comes before the return call, so a delegate that handles the return finds editing
    // finished.
    const std::vector<std::string> events = {"begin", "changed:s3cr\xc3\xa9t", "changed:s3cr\xc3\xa9",
                                             "changed:s3cr\xc3\xa9!", "end:s3cr\xc3\xa9!", "return"};
    EXPECT_EQ(delegate.events, events);
}

TEST_F(Text, PlainFieldShowsItsTextAndHonoursLimits) {
    engine::EditBox* box = makeField(false);
    box->setInputMode(engine::EditBoxInputMode::EmailAddress);
    EXPECT_EQ(box->getInputMode(), engine::EditBoxInputMode::EmailAddress);
    EXPECT_EQ(box->getReturnType(), engine::KeyboardReturnType::Done);
    EXPECT_EQ(box->getContentSize(), Size(156, 30));
    EXPECT_EQ(box->getBackground()->getPreferredSize(), Size(156, 30));
    EXPECT_EQ(box->getLabel()->getColor(), box->getPlaceholderFontColor());  // placeholder colour while empty
    box->setText("a@b.c");
    EXPECT_EQ(box->getDisplayedText(), "a@b.c");
    // The label changes between the two colours with its content, so setting a text has to change
    // the colour along with the string.
    EXPECT_EQ(box->getLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(box->describeExtra(), "text=\"a@b.c\"");

    box->setMaxLength(7);
    // Five of the seven places are taken, so "xyz" is cut to "xy" instead of being refused as a
    // whole.
    box->insertText("xyz");
    EXPECT_EQ(box->getText(), "a@b.cxy");
    box->endEditing();
    box->setEnabled(false);
    // A disabled box refuses to start editing and says so in the return value.
    EXPECT_FALSE(box->beginEditing());
    box->insertText("q");
    EXPECT_EQ(box->getText(), "a@b.cxy");
}

TEST_F(Text, NineSliceSpriteKeepsSourceInsetsAndPreferredSize) {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("engine/sheet_a.plist"));
    // The insets mark the middle part that stretches. In a 60 x 30 frame this rect leaves borders
    // of 10 at the left and right and 5 at the top and bottom.
    auto* fromFrame = engine::Scale9Sprite::createWithSpriteFrameName("btn_ok.png", Rect(10, 5, 40, 20));
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getOriginalSize(), Size(60, 30));
    EXPECT_EQ(fromFrame->getCapInsets(), Rect(10, 5, 40, 20));
    EXPECT_EQ(fromFrame->describeExtra(), "frame=btn_ok.png");
    fromFrame->setPreferredSize(Size(200, 44));
    // The preferred size becomes the content size; the original size and the insets describe the
    // source picture.
    EXPECT_EQ(fromFrame->getContentSize(), Size(200, 44));

    auto* fromFile = engine::Scale9Sprite::create("engine/panel.png");
    EXPECT_EQ(fromFile->getOriginalSize(), Size(48, 48));
    // Without given insets each side is divided by three: 48 / 3 = 16, so the middle starts at 16
    // and is 16 wide and high.
    EXPECT_EQ(fromFile->getCapInsets(), Rect(16, 16, 16, 16));  // the middle third by default
    EXPECT_EQ(fromFile->describeExtra(), "file=engine/panel.png");
    EXPECT_EQ(engine::Scale9Sprite::createWithSpriteFrameName("nope.png"), nullptr);
}

}  // namespace
}  // namespace drawingtest
