// The record editor as a screen reader reads it: each "Save" button named by what it saves in both
// languages, the quick-search box named "Fast Search" whatever the language and its prompt shown from
// the first letter, and the decorative pictures left out of the tree.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "maintenance/EditorFixture.h"
#include "platform/widgets/DrawnAccessible.h"
#include "platform/widgets/LanguageRadio.h"
#include "support/AccessibleTree.h"

class TstEditorAccess : public QObject {
    Q_OBJECT
private slots:
    void saveButtonsNamedByWhatTheySave_data();
    void saveButtonsNamedByWhatTheySave();
    void quickSearchBoxInItalian();
    void decorativePicturesAreNotRead();
};

void TstEditorAccess::saveButtonsNamedByWhatTheySave_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QStringList>("names"); // plot, kinds, actors, ratings
    QTest::newRow("English") << false << QStringList{"Save plot", "Save kinds", "Save actors", "Save ratings"};
    QTest::newRow("Italian") << true << QStringList{"Salva trama", "Salva generi", "Salva attori", "Salva giudizi"};
}

void TstEditorAccess::saveButtonsNamedByWhatTheySave() {
    QFETCH(bool, italian);
    QFETCH(QStringList, names);
    Editor e;
    e.show();
    if (italian)
        QTest::mouseClick(e.window.Radio2, Qt::LeftButton);
    const QList<QPushButton*> buttons{e.window.Button4, e.window.Button2, e.window.Button1, e.window.Button3};
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(a11y::nameOf(buttons[i]), names[i]);
        QCOMPARE(buttons[i]->text(), italian ? QStringLiteral("Salva") : QStringLiteral("Save"));
    }
    // And back: the names follow the language.
    QTest::mouseClick(italian ? static_cast<QWidget*>(e.window.Radio1) : e.window.Radio2, Qt::LeftButton);
    QVERIFY(a11y::nameOf(e.window.Button4) != names[0]);
}

void TstEditorAccess::quickSearchBoxInItalian() {
    Editor e;
    e.show();
    QTest::mouseClick(e.window.Radio2, Qt::LeftButton);
    QCOMPARE(e.window.Edit1->text(), QStringLiteral("Ricerca Rapida..."));
    QCOMPARE(e.window.Edit1->cursorPosition(), 0); // the box shows "Ricerca", not "icerca"
    QCOMPARE(a11y::nameOf(e.window.Edit1), QStringLiteral("Fast Search"));
    e.window.Hide();
    e.show(); // showing again sets the prompt again
    QCOMPARE(e.window.Edit1->cursorPosition(), 0);
    QCOMPARE(a11y::nameOf(e.window.Edit1), QStringLiteral("Fast Search"));
}

void TstEditorAccess::decorativePicturesAreNotRead() {
    Editor e;
    e.show();
    QCOMPARE(unnamedAccessibles(&e.window), QStringList());
    for (const AccessibleEntry& entry : accessibleTree(&e.window)) {
        QVERIFY2(entry.name != QLatin1String("Picture"), qPrintable(entry.path));
        QVERIFY2(!entry.path.endsWith(QLatin1String("/Image1")), qPrintable(entry.path)); // the background
    }
    QVERIFY(a11y::isDecorative(e.window.Image1));
    // The pictures that mean something are still there.
    QStringList names;
    for (const AccessibleEntry& entry : accessibleTree(&e.window))
        names << entry.name;
    QVERIFY(names.contains(QStringLiteral("Cover")));
    QVERIFY(names.contains(QStringLiteral("United Kingdom flag")));
}

KOVALT_RELOCATED_TEST_MAIN(TstEditorAccess)
#include "tst_editoraccess.moc"
