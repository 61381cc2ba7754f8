/*
 * Builds a fixed-size window with two read-only text boxes side by side, each under its own flag
 * and caption. The constructor does all the work: it sets up the frame, lays down the background,
 * then places flags, captions and boxes over it with two local helpers. The texts arrive as
 * arguments, so one class serves for different help windows.
 */
#include "app/HelpWindow.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "app/Artwork.h"
#include "app/Product.h"
#include "app/WindowLook.h"
#include "platform/widgets/Flags.h"

namespace {

// Both boxes share one size, so callers choose only place, text and colours. At 130 wide, the left
// box spans x 13 to 143 and the right one 149 to 279, inside the 292-pixel window.
QPlainTextEdit* memo(QWidget* window, const QString& name, const QString& text, QPoint at,
                     const QColor& paper, const QColor& ink) {
    auto* box = new QPlainTextEdit(window);
    box->setObjectName(name);
    box->setGeometry(QRect(at, QSize(130, 129)));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus); // not reached with the Tab key
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No sideways scrolling is needed, because lines wrap at the box's width.
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("MS Serif"));
    font.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("DejaVu Serif")});
    // Pixels rather than points keep the text in proportion to the fixed pixel layout on any
    // screen.
    font.setPixelSize(11);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, paper);
    palette.setColor(QPalette::Text, ink);
    box->setPalette(palette);
    box->setPlainText(text);
    return box;
}

QLabel* flag(QWidget* window, const QString& name, const QPixmap& picture, const QString& accessibleName,
             QPoint at) {
    return look::addPicture(window, name, picture, QRect(at, QSize(25, 15)), accessibleName);
}

} // namespace

HelpWindow::HelpWindow(const QString& name, const QString& english, const QString& italian, QWidget* parent)
    : TForm(parent) {
    setObjectName(name);
    setClientSize(292, 173);
    // Only the close box: no minimize button on a help window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setCaption(product::helpCaption);
    // Comes before the other widgets: Qt stacks later siblings above earlier ones, so the
    // background stays behind them.
    Image1 = look::addBackground(this, 3);
    Image2 =
        flag(this, QStringLiteral("Image2"), flags::unitedKingdom(), flags::unitedKingdomName(), {13, 6});
    Label1 = look::addLabel(this, QStringLiteral("Label1"), QStringLiteral("English Help"), {48, 8, 100, 14},
                            QColor(0x40, 0x80, 0xff), 11);
    Image3 = flag(this, QStringLiteral("Image3"), flags::italy(), flags::italyName(), {152, 6});
    Label2 = look::addLabel(this, QStringLiteral("Label2"), QStringLiteral("Italian Help"), {184, 8, 100, 14},
                            QColor(0x20, 0xd0, 0x40), 11);
    // Pale blue paper with navy ink for English, money green with black ink for Italian.
    Memo1 =
        memo(this, QStringLiteral("Memo1"), english, {13, 32}, QColor(0xf0, 0xfb, 0xff), QColor(0, 0, 0x80));
    Memo2 = memo(this, QStringLiteral("Memo2"), italian, {149, 32}, QColor(0xc0, 0xdc, 0xc0), Qt::black);
    // Each text is read under its caption.
    Label1->setBuddy(Memo1);
    Label2->setBuddy(Memo2);
}
