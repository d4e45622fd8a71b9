// Field validators, input formatters and their caret rules, also on a live line edit.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "utils/validators.h"

#include <QLineEdit>
#include <QtTest>

using namespace orvo;

// Pins down what the field validators accept and how the input formatters rewrite text, first as
// plain functions and then inside a QLineEdit. A validator returns nothing for good text and a
// translated message for bad. A formatter takes the editing state before and after a change and
// returns the cleaned state, with caret, selection and composing range fitted to the new text. The
// two formatters differ in where the caret lands, and the line edit test repeats that difference
// with real keys. EditingValue is registered here because the data tables use it as a column type.
Q_DECLARE_METATYPE(EditingValue)

namespace {

using Validator = std::optional<QString> (*)(const QString&);

// Digits of other scripts must not pass for ASCII ones.
const QString kArabicIndic = QStringLiteral("\u0663\u0667\u0664");  // ٣٧٤
// Unicode counts these as digits, so QChar::isDigit() accepts them. The rows built from them fail
// a check written that way.
const QString kFullWidth = QStringLiteral("\uFF11\uFF12");           // １２

// Base and extent at the same position mean a bare caret with nothing selected. The composing
// range keeps its default.
EditingValue caretAt(const QString& text, int caret)
{
    EditingValue v;
    v.text = text;
    v.selectionBase = v.selectionExtent = caret;
    return v;
}

// The caret passed on is a placeholder, since both ends are overwritten right after.
EditingValue selected(const QString& text, int base, int extent)
{
    EditingValue v = caretAt(text, 0);
    v.selectionBase = base;
    v.selectionExtent = extent;
    return v;
}

}  // namespace

class ValidatorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row too, not just once for each test function.
    void init() { test::resetApp(); }

    void fieldValidators_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");

        QTest::newRow("mobile: hint number") << "mobile" << "+37499123456" << true;
        // Blanks around the number are ignored, while a blank or line break inside it is an error.
        QTest::newRow("mobile: blanks around") << "mobile" << "  +37499123456\t " << true;
        QTest::newRow("mobile: no plus") << "mobile" << "37499123456" << false;
        QTest::newRow("mobile: 10 digits") << "mobile" << "+3749912345" << false;
        QTest::newRow("mobile: 12 digits") << "mobile" << "+374991234567" << false;
        QTest::newRow("mobile: blank inside") << "mobile" << "+374 99123456" << false;
        QTest::newRow("mobile: line break inside") << "mobile" << "+37499\n123456" << false;
        // Empty, null and blank text all pass: the validator judges the form of a number, not
        // whether one was entered.
        QTest::newRow("mobile: empty") << "mobile" << "" << true;
        QTest::newRow("mobile: absent") << "mobile" << QString() << true;
        QTest::newRow("mobile: blank") << "mobile" << "   " << true;
        // 8 ASCII digits and 3 others make the right count of 11, so the row can fail on the
        // script alone. The full-width row does the same with 9 and 2.
        QTest::newRow("mobile: arabic-indic digits") << "mobile" << "+37499123" + kArabicIndic << false;
        QTest::newRow("mobile: full-width digits") << "mobile" << "+374991234" + kFullWidth << false;

        QTest::newRow("phone: zero and eight digits") << "phone" << "010123456" << true;
        QTest::newRow("phone: with blanks around") << "phone" << " 010123456 " << true;
        QTest::newRow("phone: no leading zero") << "phone" << "10123456" << false;
        QTest::newRow("phone: eight digits") << "phone" << "12345678" << false;
        QTest::newRow("phone: zero and nine digits") << "phone" << "0101234567" << false;
        QTest::newRow("phone: letter among digits") << "phone" << "0101a3456" << false;
        QTest::newRow("phone: plus form") << "phone" << "+37410123456" << false;
        // 7 ASCII digits and 2 full-width ones make the right length of 9, so again just the
        // script is wrong.
        QTest::newRow("phone: full-width digits") << "phone" << "0101234" + kFullWidth << false;
        QTest::newRow("phone: empty") << "phone" << "" << true;

        QTest::newRow("email: plain") << "email" << "anna@example.am" << true;
        QTest::newRow("email: several dots") << "email" << "anna.h@mail.example.co.uk" << true;
        QTest::newRow("email: blanks around") << "email" << " anna@example.am " << true;
        QTest::newRow("email: no dot after at") << "email" << "anna@example" << false;
        // A dot in the part before the at sign does not make up for one missing in the domain.
        QTest::newRow("email: dot only before at") << "email" << "an.na@example" << false;
        QTest::newRow("email: nothing after dot") << "email" << "anna@example." << false;
        QTest::newRow("email: blank inside") << "email" << "an na@example.am" << false;
        // A no-break space is a blank as well, so looking for the ASCII space alone would let this
        // address through.
        QTest::newRow("email: no-break space inside") << "email" << "anna@exa\u00A0mple.am" << false;
        QTest::newRow("email: two at signs") << "email" << "anna@ex@ample.am" << false;
        QTest::newRow("email: nothing before at") << "email" << "@example.am" << false;
        QTest::newRow("email: no at") << "email" << "example.am" << false;
        QTest::newRow("email: empty") << "email" << "" << true;
    }
    void fieldValidators()
    {
        QFETCH(QString, which);
        QFETCH(QString, text);
        QFETCH(bool, passes);
        // The three validators share one signature, so a word in the table can pick the function.
        // Any word other than "mobile" and "phone" ends up at the email validator.
        Validator validate = which == QLatin1String("mobile") ? &validateMobile
                             : which == QLatin1String("phone") ? &validatePhone
                                                                : &validateEmail;
        // The same word completes the message key, for example "validate.mobile", so a new row's
        // word must match an existing key.
        const QString key = QStringLiteral("validate.") + which;
        const std::optional<QString> result = validate(text);
        // A returned value is the error message, so the test's "passes" is the opposite of
        // has_value().
        QCOMPARE(result.has_value(), !passes);
        if (result) {
            QCOMPARE(*result, i18n::tr(key));
            // If both sides were empty the comparison above would still hold, so the text itself
            // is checked too.
            QVERIFY(!result->isEmpty());
        }
    }

    void formatters_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<EditingValue>("oldValue");
        QTest::addColumn<EditingValue>("newValue");
        QTest::addColumn<EditingValue>("expected");

        // Dropping the blank and the hyphen shortens 11 characters to 9, and the caret follows to
        // the new end.
        QTest::newRow("mobile: typed blank and hyphen")
            << "mobile" << caretAt("+374 99-12", 9) << caretAt("+374 99-123", 11) << caretAt("+37499123", 9);
        // A plus counts only as the very first character. Behind the zeros it is dropped and not
        // moved to the front.
        QTest::newRow("mobile: pasted plus not at start")
            << "mobile" << caretAt("", 0) << caretAt("00+37499", 8) << caretAt("0037499", 7);
        // Text that needs no cleaning keeps its caret at 6, in the middle. Jumping to the end here
        // would disturb every correction inside a number.
        QTest::newRow("mobile: digit typed in the middle of a clean number")
            << "mobile" << caretAt("+3749123456", 5) << caretAt("+37499123456", 6) << caretAt("+37499123456", 6);
        QTest::newRow("mobile: clean with a selection stays as it is")
            << "mobile" << caretAt("+374", 4) << selected("+3749", 1, 3) << selected("+3749", 1, 3);
        QTest::newRow("mobile: leading plus alone")
            << "mobile" << caretAt("", 0) << caretAt("+", 1) << caretAt("+", 1);
        QTest::newRow("mobile: second plus dropped")
            << "mobile" << caretAt("+", 1) << caretAt("++", 2) << caretAt("+", 1);
        QTest::newRow("mobile: other scripts' digits dropped")
            << "mobile" << caretAt("+", 1) << caretAt("+" + kArabicIndic + kFullWidth + "5", 7) << caretAt("+5", 2);
        // Once something had to be dropped, the mobile formatter puts the caret at the end: 6
        // here, not 1, where the edit took place. The digits formatter below keeps the place
        // instead.
        QTest::newRow("mobile: caret at end even when the edit was earlier")
            << "mobile" << caretAt("+37499", 1) << caretAt("+a37499", 2) << caretAt("+37499", 6);

        QTest::newRow("digits: letter among digits")
            << "digits" << caretAt("12", 2) << caretAt("12a34", 5) << caretAt("1234", 4);
        // The caret moves left by the number of characters dropped before it: 3 - 1 = 2.
        QTest::newRow("digits: caret after a dropped letter moves left")
            << "digits" << caretAt("1234", 2) << caretAt("12x34", 3) << caretAt("1234", 2);
        // Both hyphens lie behind the caret, so nothing is subtracted and it stays at 1.
        QTest::newRow("digits: caret before the dropped letters stays")
            << "digits" << caretAt("", 0) << caretAt("1-2-3", 1) << caretAt("123", 1);
        // Each end is shifted on its own: one letter goes before the base, 1 - 1 = 0, and three
        // before the extent, 5 - 3 = 2.
        QTest::newRow("digits: selection moves by what went before each end")
            << "digits" << caretAt("", 0) << selected("a1b2c3", 1, 5) << selected("123", 0, 2);
        QTest::newRow("digits: plus sign dropped")
            << "digits" << caretAt("", 0) << caretAt("+374", 4) << caretAt("374", 3);
        QTest::newRow("digits: other scripts' digits dropped")
            << "digits" << caretAt("", 0) << caretAt(kArabicIndic + "7" + kFullWidth, 6) << caretAt("7", 1);
        // The leading zero stays, because the text is filtered and not converted to a number.
        QTest::newRow("digits: clean text unchanged")
            << "digits" << caretAt("01", 2) << caretAt("010", 3) << caretAt("010", 3);

        // The composing range is the text an input method is still working on. It shifts like the
        // selection: with "a" gone, 1 to 3 becomes 0 to 2.
        EditingValue composing = caretAt("a12", 3);
        composing.composingStart = 1;
        composing.composingEnd = 3;
        EditingValue composed = caretAt("12", 2);
        composed.composingStart = 0;
        composed.composingEnd = 2;
        QTest::newRow("digits: composing range moves too") << "digits" << caretAt("", 0) << composing << composed;
    }
    void formatters()
    {
        QFETCH(QString, which);
        QFETCH(EditingValue, oldValue);
        QFETCH(EditingValue, newValue);
        QFETCH(EditingValue, expected);
        const EditingValue got = which == QLatin1String("mobile") ? mobileFormatter(oldValue, newValue)
                                                                   : digitsFormatter(oldValue, newValue);
        // Compared field by field, so that a failure names the field that is off.
        QCOMPARE(got.text, expected.text);
        QCOMPARE(got.selectionBase, expected.selectionBase);
        QCOMPARE(got.selectionExtent, expected.selectionExtent);
        QCOMPARE(got.composingStart, expected.composingStart);
        QCOMPARE(got.composingEnd, expected.composingEnd);
    }

    // The same rules on a real line edit, driven by keys and a paste.
    void lineEditTyping_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("finalCaret");

        // Each key passes through the validator on its own, so the blank and the hyphen vanish as
        // they are typed and 8 characters remain.
        QTest::newRow("mobile: plus, digits, blank, hyphen typed")
            << "mobile" << "" << 0 << "+374 99-12" << false << "+3749912" << 8;
        QTest::newRow("mobile: digit typed in the middle")
            << "mobile" << "+3749123456" << 5 << "9" << false << "+37499123456" << 6;
        // The letter is dropped, yet the caret leaves 3 for the end at 6. The digits row with the
        // same kind of edit stays at 2.
        QTest::newRow("mobile: letter typed in the middle goes to the end")
            << "mobile" << "+37499" << 3 << "x" << false << "+37499" << 6;
        QTest::newRow("mobile: pasted zeros, plus and digits")
            << "mobile" << "" << 0 << "00+37499" << true << "0037499" << 7;
        QTest::newRow("digits: letter typed in the middle")
            << "digits" << "1234" << 2 << "x" << false << "1234" << 2;
        QTest::newRow("digits: pasted formatted number")
            << "digits" << "" << 0 << "010-12-34-56" << true << "010123456" << 9;
    }
    void lineEditTyping()
    {
        QFETCH(QString, which);
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(int, finalCaret);

        QLineEdit edit;
        edit.setValidator(which == QLatin1String("mobile") ? makeMobileValidator(&edit) : makeDigitsValidator(&edit));
        edit.setText(start);
        // setText() moves the caret to the end, so the position has to be set after it.
        edit.setCursorPosition(caret);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // insert() hands over the whole text in one step, as a paste does, without touching the
        // system clipboard. Typed keys are validated one at a time.
        if (paste)
            edit.insert(typed);
        else
            QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.cursorPosition(), finalCaret);
        // The live validators judge characters, not completeness: "+3749912" is acceptable in the
        // edit although validateMobile() wants 11 digits.
        QVERIFY(edit.hasAcceptableInput());
    }
};

QTEST_MAIN(ValidatorsTest)
#include "test_validators.moc"
