// What a screen reader finds in the title entry window and its insert confirmation: every control
// named, the edit boxes after their captions, the greyed rating box still named by its caption.
#include <QLabel>
#include <QTest>

#include "EntryFixture.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/AccessibleTree.h"

class TestEntryAccess : public QObject {
    Q_OBJECT
private slots:
    void init() {
        writeList(QStringLiteral("Kinds.txt"), "Drama\r\n");
        writeList(QStringLiteral("Actors.txt"), "Zed\r\n");
        writeList(QStringLiteral("Rate.txt"), "Top\r\n");
    }
    void everyControlIsNamed();
};

void TestEntryAccess::everyControlIsNamed() {
    EntryWindows f;
    f.entry->Show();
    QCOMPARE(unnamedAccessibles(f.entry.get()), QStringList());
    QCOMPARE(a11y::nameOf(f.entry->Edit4), QStringLiteral("Support ID"));
    QCOMPARE(a11y::nameOf(f.entry->ImgBtn1), QStringLiteral("Help"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.entry->ImgBtn1)->role(), QAccessible::Button);
    // The labels follow the language, and so do the names read from them.
    f.entry->Radio1->click();
    QCOMPARE(a11y::nameOf(f.entry->Edit4), f.entry->Label11->text());

    f.entry->Edit1->setText(QStringLiteral("ALIEN"));
    QStringList unnamed{QStringLiteral("not shown")};
    f.dialogs.onModal = [&](QWidget* window) {
        unnamed = unnamedAccessibles(window);
        return 0;
    };
    f.entry->Button2->click();
    QCOMPARE(unnamed, QStringList());
}

KOVALT_RELOCATED_TEST_MAIN(TestEntryAccess)
#include "tst_entryaccess.moc"
