// The colour chooser of form dialogs: what typing reports, what a swatch reports, which swatch is
// ringed, and that a colour from the owner never rewrites the typed text.

#include "app_fixture.h"

#include "theme/theme.h"
#include "utils/record_format.h"
#include "widgets/editors/color_picker_field.h"
#include "widgets/editors/color_swatch.h"
#include "widgets/editors/color_swatch_row.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace orvo;

namespace {
// Drives the colour field through its line edit and its swatches, and counts what comes out of the
// changed signal with a spy. Two values are kept apart throughout: the text in the edit, which
// typing and swatches alter, and the owner's colour, which moves through setColor(). The ring and
// the dot are checked against the owner's colour. The ring tests give positions in this list, so
// reordering it breaks the expected indexes 0, 4 and 7.
const QStringList kPalette{QStringLiteral("#3B82F6"), QStringLiteral("#6B7280"), QStringLiteral("#22C55E"),
                           QStringLiteral("#F59E0B"), QStringLiteral("#EF4444"), QStringLiteral("#8B5CF6"),
                           QStringLiteral("#EC4899"), QStringLiteral("#06B6D4")};
}  // namespace

class ColorPickerFieldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row inherits state
    // from the one before.
    void init() { test::resetApp(); }

    void typedTextIsReported_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reported");  // "" for nothing
        QTest::newRow("six lower-case digits without #") << "abcdef" << "#ABCDEF";
        QTest::newRow("with # and mixed case") << "#aBc123" << "#ABC123";
        QTest::newRow("blanks around") << "  #3b82f6 " << "#3B82F6";
        QTest::newRow("five digits") << "#ABCDE" << "";
        QTest::newRow("seven digits") << "#ABCDEF1" << "";
        QTest::newRow("three digits") << "#ABC" << "";
        QTest::newRow("not hexadecimal") << "#ABCDEG" << "";
        QTest::newRow("two #") << "##ABCDEF" << "";
        QTest::newRow("empty") << "" << "";
    }

    void typedTextIsReported()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reported);
        // value_or() turns "no colour" into an empty string, which matches the empty "reported"
        // column of the refused rows.
        QCOMPARE(ColorPickerField::normalised(typed).value_or(QString()), reported);

        ColorPickerField field(QStringLiteral("#3B82F6"), kPalette);
        // Emptied before the spy exists, so whatever clear() emits is not counted.
        field.hexEdit()->clear();
        QSignalSpy spy(&field, &ColorPickerField::changed);
        // Key by key, the seven-digit row would pass through the valid "#ABCDEF" and report it;
        // inserted whole, it must report nothing.
        field.hexEdit()->insert(typed);  // one edit, as a paste
        QCOMPARE(spy.size(), reported.isEmpty() ? 0 : 1);
        if (!reported.isEmpty())
            QCOMPARE(spy.first().first().toString(), reported);
        // The field keeps what was typed, valid or not, and the owner's colour is untouched.
        QCOMPARE(field.hexEdit()->text(), typed);
        QCOMPARE(field.color(), QStringLiteral("#3B82F6"));
    }

    void invalidTypingReportsNothing()
    {
        ColorPickerField field(QStringLiteral("#3B82F6"), kPalette);
        QSignalSpy spy(&field, &ColorPickerField::changed);
        // Here the spy is already listening, so emptying the edit must stay silent as well.
        field.hexEdit()->clear();
        QTest::keyClicks(field.hexEdit(), QStringLiteral("#12345"));
        QCOMPARE(spy.size(), 0);
        QTest::keyClicks(field.hexEdit(), QStringLiteral("67"));  // seven digits
        QCOMPARE(spy.size(), 1);  // only "#123456" on the way
        QCOMPARE(spy.first().first().toString(), QStringLiteral("#123456"));
    }

    void swatchTapReportsTheEntryAndReplacesTheText()
    {
        // The first entry is in lower case on purpose: typed text is reported in upper case, so a
        // swatch that went through the same normalising would show up as "#3B82F6".
        const QStringList palette{QStringLiteral("#3b82f6"), QStringLiteral("#EF4444")};
        ColorPickerField field(QStringLiteral("#EF4444"), palette);
        // Makes the text "#EF4444zz", so the later comparison proves that the tap replaces the
        // whole text and does not insert into it.
        QTest::keyClicks(field.hexEdit(), QStringLiteral("zz"));
        QSignalSpy spy(&field, &ColorPickerField::changed);
        QTest::mouseClick(field.swatchRow()->swatches().first(), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("#3b82f6"));  // unchanged, as written
        QCOMPARE(field.hexEdit()->text(), QStringLiteral("#3b82f6"));
        // The keyboard picks too.
        field.swatchRow()->swatches().last()->setFocus();
        // This entry equals the owner's colour, so picking the colour already in force is reported
        // too.
        QTest::keyClick(field.swatchRow()->swatches().last(), Qt::Key_Space);
        QCOMPARE(spy.last().first().toString(), QStringLiteral("#EF4444"));
    }

    void ringFollowsTheOwnersColourIgnoringCase_data()
    {
        QTest::addColumn<QString>("colour");
        // Position in kPalette, or -1 when no swatch may be ringed.
        QTest::addColumn<int>("ringed");
        QTest::addColumn<QString>("dot");  // "muted" for the theme's
        QTest::newRow("first entry") << "#3B82F6" << 0 << "#3B82F6";
        QTest::newRow("lower case") << "#ef4444" << 4 << "#EF4444";
        QTest::newRow("not in the palette") << "#123456" << -1 << "#123456";
        // QColor would accept "red", but the field counts hexadecimal colours alone, so the dot
        // stays muted.
        QTest::newRow("a colour name") << "red" << -1 << "muted";
        QTest::newRow("empty") << "" << -1 << "muted";
    }

    void ringFollowsTheOwnersColourIgnoringCase()
    {
        QFETCH(QString, colour);
        QFETCH(int, ringed);
        QFETCH(QString, dot);
        ColorPickerField field(colour, kPalette);
        QCOMPARE(field.swatchRow()->selectedIndex(), ringed);
        // The dot in front of the text shows the owner's colour, the muted colour when it is none.
        const QImage dotImage = field.hexEdit()->actions().first()->icon().pixmap(14, 14).toImage();
        // The marker is resolved here because the theme's colour is known at run time.
        // QColor::name() gives lower case, hence toUpper() on both sides.
        const QString expectedDot = dot == u"muted" ? T::muted().name().toUpper() : dot;
        // The centre is taken from the image's own size, since a scaled screen may return more
        // than 14 pixels, and it lies clear of the dot's smoothed edge.
        QCOMPARE(dotImage.pixelColor(dotImage.width() / 2, dotImage.height() / 2).name().toUpper(), expectedDot);
        // The field starts with the owner's text, whatever it is.
        QCOMPARE(field.hexEdit()->text(), colour);
        // Lower case again, now through the setter: the ring has to move to the last entry, index
        // 7, after construction.
        field.setColor(QStringLiteral("#06b6d4"));
        QCOMPARE(field.swatchRow()->selectedIndex(), 7);
    }

    void ownersColourDoesNotRewriteTheText()
    {
        ColorPickerField field(QStringLiteral("#3B82F6"), kPalette);
        field.hexEdit()->clear();
        // An unfinished colour, the state in which a rewrite by the owner would cost the user
        // their input.
        QTest::keyClicks(field.hexEdit(), QStringLiteral("#22c5"));
        field.setColor(QStringLiteral("#EF4444"));
        QCOMPARE(field.hexEdit()->text(), QStringLiteral("#22c5"));
        QCOMPARE(field.color(), QStringLiteral("#EF4444"));
    }
};

QTEST_MAIN(ColorPickerFieldTest)
#include "test_color_picker_field.moc"
