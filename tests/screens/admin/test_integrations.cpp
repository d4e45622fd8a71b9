// The integrations hub: its columns by width, each card opening its account page (found by the
// page's object name, whatever stage that page is at), the social page's title in the language
// of the moment, and the hub unchanged after going back.

#include "app_fixture.h"
#include "screen_window.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "screens/admin/integration_card.h"
#include "screens/admin/integrations_screen.h"
#include "screens/shell/pushed_pages.h"
#include "widgets/views/card_grid.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace orvo;

#define L QStringLiteral

class IntegrationsTest : public QObject {
    Q_OBJECT
    test::DevServer m_server;
    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }
    void init() { QVERIFY(test::resetAndSignIn(m_server)); }
    void cleanup() { m_window.reset(); }

    void columns_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("columns");
        QTest::newRow("980") << 980 << 3;
        QTest::newRow("979") << 979 << 2;
        QTest::newRow("640") << 640 << 2;
        QTest::newRow("639") << 639 << 1;
    }

    // The rule itself, and the grid of a page whose cards have exactly that width.
    void columns()
    {
        QFETCH(int, available);
        QTEST(IntegrationsScreen::columnsFor(available), "columns");
        // Tall enough that no scroll bar takes width from the cards.
        auto* hub = test::showInWindow<IntegrationsScreen>(m_window, {available + 48 + 40, 1600});
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        // The page is as wide as the window, the cards' width is the page's less its two margins.
        m_window->setFixedWidth(available + 48);
        QTRY_COMPARE(hub->width(), available + 48);
        QTRY_COMPARE(hub->grid()->columnCount(), IntegrationsScreen::columnsFor(available));
        QTEST(hub->grid()->columnCount(), "columns");
    }

    void cardsOpenTheirPages_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("hubHeader");
        QTest::newRow("email") << 0 << L("emailAccountsScreen") << false;
        QTest::newRow("social") << 1 << L("socialAccountsScreen") << true;
        QTest::newRow("phone") << 2 << L("pbxAccountsScreen") << false;
    }

    void cardsOpenTheirPages()
    {
        QFETCH(int, card);
        QFETCH(QString, page);
        QFETCH(bool, hubHeader);
        test::runTask(i18n::L10n::instance().setLanguage(L("hy")));
        auto* hub = test::showInWindow<IntegrationsScreen>(m_window, {1200, 800});
        QTRY_VERIFY(hub->grid()->cardView(card));
        QWidget* before = hub->grid()->cardView(card);
        auto* shown = qobject_cast<IntegrationCard*>(before);
        QVERIFY(shown);
        QCOMPARE(shown->def().title, i18n::tr(QStringList{L("integrations.emailTitle"), L("integrations.socialTitle"),
                                                          L("integrations.phoneTitle")}[card]));
        QTest::mouseClick(before, Qt::LeftButton, {}, before->rect().center());
        QTRY_VERIFY(m_window->findChild<QWidget*>(page));
        PageStack* stack = PageStack::of(hub);
        QCOMPARE(stack->depth(), 1);
        PushedPage* pushed = stack->top();
        QVERIFY(pushed->content());
        QCOMPARE(pushed->content()->objectName(), page);
        // Only the social page, which has no title bar of its own, is given the hub's header.
        QCOMPARE(!pushed->title().isEmpty(), hubHeader);
        if (hubHeader)
            QCOMPARE(pushed->title(), L("Սոցցանցերի հաշիվներ"));
        QVERIFY(stack->back());
        QTRY_COMPARE(stack->depth(), 0);
        QCOMPARE(hub->grid()->count(), 3);
        QCOMPARE(hub->grid()->cardView(card), before);
    }

    // Only the card under the pointer rises and takes the accent border.
    void hoverMovesWithThePointer()
    {
        auto* hub = test::showInWindow<IntegrationsScreen>(m_window, {1200, 800});
        QTRY_VERIFY(hub->grid()->cardView(2));
        auto* first = qobject_cast<IntegrationCard*>(hub->grid()->cardView(0));
        auto* second = qobject_cast<IntegrationCard*>(hub->grid()->cardView(1));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(first, &enter);
        QVERIFY(first->isHovered());
        QTRY_COMPARE(first->raise(), 1.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(first, &leave);
        QApplication::sendEvent(second, &enter);
        QVERIFY(!first->isHovered());
        QVERIFY(second->isHovered());
        QTRY_COMPARE(first->raise(), 0.0);
        QTRY_COMPARE(second->raise(), 1.0);
    }
};

QTEST_MAIN(IntegrationsTest)
#include "test_integrations.moc"
