// The user guide: its texts by language (Armenian for any other code), closed cards that open one
// by one, and a page that fits the narrowest window.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/l10n.h"
#include "screens/home/guide_content.h"
#include "screens/home/guide_screen.h"
#include "widgets/views/expandable_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

using namespace orvo;

namespace {

// What a body label shows, read back as plain text.
QString shownText(const QLabel* label)
{
    // Parsing the label's HTML and reading it back undoes the escaping and turns the line breaks
    // into newlines, so the result can be compared with the raw section text.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

}  // namespace

// The section data is checked first without widgets, then the screen is compared with that same
// data, so a changed text needs no edit here beyond the few literal titles and openings.
class GuideScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and each data row, so a language set by one test
    // does not carry over into the next.
    void init() { test::resetApp(); }

    void sectionsByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("fifthBodyStart");
        QTest::newRow("en") << "en" << "Dashboard" << "Web pages, posts";
        QTest::newRow("ru") << "ru" << QString::fromUtf8("Главная") << QString::fromUtf8("Веб-страницы");
        QTest::newRow("hy") << "hy" << QString::fromUtf8("Գլխավոր") << QString::fromUtf8("Վեբ էջեր");
        // There are no German texts: "de" expects the same strings as the "hy" row.
        QTest::newRow("unknown code") << "de" << QString::fromUtf8("Գլխավոր") << QString::fromUtf8("Վեբ էջեր");
    }
    void sectionsByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, first);
        QFETCH(QString, fifthBodyStart);
        const QList<GuideSection> sections = guideSections(lang);
        // A failed QCOMPARE leaves the function, so the index 4 used below is reached only with
        // ten sections present.
        QCOMPARE(sections.size(), 10);
        QCOMPARE(sections.first().title, first);
        QVERIFY(sections.at(4).body.startsWith(fifthBodyStart));
        // The same icons in every language: those of the sidebar's areas.
        const QList<GuideSection> english = guideSections(QStringLiteral("en"));
        for (int i = 0; i < sections.size(); ++i) {
            QVERIFY(!sections[i].icon.isEmpty());
            QCOMPARE(sections[i].icon, english[i].icon);
            QVERIFY(!sections[i].body.isEmpty());
        }
        QCOMPARE(sections.first().icon, QStringLiteral("home"));
        QCOMPARE(sections.last().icon, QStringLiteral("business"));
    }

    void cardsOpenOneByOneAndFollowTheLanguage()
    {
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("en")));
        GuideScreen screen;
        QCOMPARE(screen.findChild<QLabel*>("pageTitle")->text(), QStringLiteral("User Guide"));
        QCOMPARE(screen.cards().size(), 10);
        for (ExpandableCard* card : screen.cards())
            QVERIFY(!card->isExpanded());
        screen.cards().at(4)->toggle();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(screen.cards().at(i)->isExpanded(), i == 4);
        auto* body = qobject_cast<QLabel*>(screen.cards().at(4)->body());
        QCOMPARE(shownText(body), guideSections(QStringLiteral("en")).at(4).body);
        screen.cards().at(1)->toggle();
        // Opening card 1 leaves card 4 open: the cards do not close one another.
        QVERIFY(screen.cards().at(1)->isExpanded() && screen.cards().at(4)->isExpanded());

        // Cards 1 and 4 are open at this point, so the closed check at the end shows that a
        // language change closes them. The cards are fetched again after it, and no earlier
        // pointer is used.
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(screen.findChild<QLabel*>("pageTitle")->text(), QString::fromUtf8("Руководство пользователя"));
        QCOMPARE(screen.cards().size(), 10);
        QCOMPARE(shownText(qobject_cast<QLabel*>(screen.cards().at(0)->body())), guideSections(QStringLiteral("ru")).at(0).body);
        for (ExpandableCard* card : screen.cards())
            QVERIFY(!card->isExpanded());
    }

    // Markup in a body shows as written, line breaks stay, and the lines stand 1.45 apart.
    void bodiesShowAsWrittenWithTheirLineSpacing()
    {
        const QString text = QStringLiteral("<b>Not bold</b> & <a href=\"x\">no link</a>\nSecond line");
        QTextDocument document;
        document.setHtml(guideBodyHtml(text));
        QCOMPARE(document.toPlainText(), text);

        QString longText;
        for (int i = 0; i < 30; ++i)
            longText += QStringLiteral("Words that wrap over several lines. ");
        // Both labels hold the same words and wrap at the same width, so the difference in height
        // comes from the line spacing.
        QLabel spaced(guideBodyHtml(longText));
        spaced.setTextFormat(Qt::RichText);
        spaced.setWordWrap(true);
        QLabel plain(longText);
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        const int width = 300;
        QVERIFY2(spaced.heightForWidth(width) > 1.3 * plain.heightForWidth(width),
                 qPrintable(QStringLiteral("%1 vs %2").arg(spaced.heightForWidth(width)).arg(plain.heightForWidth(width))));
    }

    // At the window's minimum width every card, opened, fits without a sideways scroll.
    void fitsTheNarrowestWindow()
    {
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        auto window = test::makeWindow(QSize(360, 600));
        auto* screen = new GuideScreen(window.get());
        // The window is the parent and deletes the screen. The geometry is set by hand to fill the
        // window's 360 by 600.
        screen->setGeometry(window->rect());
        screen->show();
        for (ExpandableCard* card : screen->cards())
            card->setExpanded(true);
        QApplication::processEvents();
        auto* scroll = screen->findChild<QScrollArea*>();
        // A vertical range above zero shows that the opened cards are laid out and taller than the
        // view. Without this wait the horizontal maximum could be 0 merely because nothing was
        // laid out yet.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        for (ExpandableCard* card : screen->cards()) {
            // QRect::right() is left plus width minus one, so a card filling a 340 wide viewport
            // from 0 ends at 339 and passes.
            QVERIFY2(card->geometry().right() < scroll->viewport()->width(), qPrintable(card->objectName()));
            // The body must get the height its wrapped text needs at its actual width, or the last
            // lines would be cut. One pixel is allowed for rounding.
            QVERIFY(card->body()->height() >= card->body()->heightForWidth(card->body()->width()) - 1);
        }
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included
// below, after the class is defined.
QTEST_MAIN(GuideScreenTest)
#include "test_guide_screen.moc"
