// The load-state view: the loading, empty and failed states with what each shows, its buttons by
// mouse and keyboard, plain texts, and the narrowest window in Armenian.

#include "app_fixture.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/views/load_state_view.h"
#include "widgets/views/spinner.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// The named children of `view` that are shown, sorted.
QStringList shownNames(QWidget* view)
{
    QStringList names;
    for (QWidget* w : view->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && w->isVisibleTo(view))
            names.append(w->objectName());
    }
    names.removeAll(QStringLiteral("loadingPage"));
    names.sort();
    return names;
}

}  // namespace

class LoadStateViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    LoadStateView* m_view = nullptr;

    // A window with one button before the view, so that Tab order can be checked.
    void showView(QSize size)
    {
        m_window = test::makeWindow(size);
        auto* column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        auto* before = new QPushButton(QStringLiteral("Before"), m_window.get());
        before->setObjectName(QStringLiteral("before"));
        column->addWidget(before);
        m_view = new LoadStateView(m_window.get());
        column->addWidget(m_view, 1);
        before->show();
        m_view->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void cleanup()
    {
        m_window.reset();
        m_view = nullptr;
    }

    void states_data()
    {
        QTest::addColumn<QString>("state");  // loading, empty, error
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("button");  // the button Tab reaches; empty: none
        QTest::newRow("loading") << "loading" << "" << "" << QStringList{"loadingSpinner"} << "";
        QTest::newRow("empty, no action")
            << "empty" << "Nothing <b>here</b>" << "" << QStringList{"emptyIcon", "emptyText"} << "";
        QTest::newRow("empty with an action") << "empty" << "No orders yet" << "New & first order"
                                              << QStringList{"emptyAction", "emptyIcon", "emptyText"} << "emptyAction";
        QTest::newRow("failed") << "error" << "<i>Server</i> down" << ""
                                << QStringList{"errorIcon", "errorText", "retryButton"} << "retryButton";
    }

    // Each state shows its own widgets only, its text as typed (never as rich text), and its
    // button answers the mouse, Enter and Space with its own signal alone.
    void states()
    {
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        QFETCH(QString, button);
        showView(QSize(600, 400));
        // Another state first: a later state replaces what the earlier one showed.
        if (state == QLatin1String("loading"))
            m_view->showError(QStringLiteral("Earlier failure"));
        else
            m_view->showLoading();
        if (state == QLatin1String("loading"))
            m_view->showLoading();
        else if (state == QLatin1String("empty"))
            m_view->showEmpty(text, action);
        else
            m_view->showError(text);

        QCOMPARE(int(m_view->state()), state == QLatin1String("loading") ? int(LoadState::loading)
                                       : state == QLatin1String("empty") ? int(LoadState::empty)
                                                                          : int(LoadState::error));
        QCOMPARE(shownNames(m_view), shown);
        QCOMPARE(m_view->text(), text);
        if (!text.isEmpty()) {
            auto* label = m_view->findChild<QLabel*>(state == QLatin1String("empty") ? "emptyText" : "errorText");
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }

        QSignalSpy retries(m_view, &LoadStateView::retryClicked);
        QSignalSpy actions(m_view, &LoadStateView::actionClicked);
        auto* before = m_window->findChild<QPushButton*>(QStringLiteral("before"));
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        if (button.isEmpty()) {
            QVERIFY(!m_view->isAncestorOf(QApplication::focusWidget()));
            return;
        }
        auto* pressed = m_view->findChild<QPushButton*>(button);
        TRY_FOCUS(pressed);
        if (!action.isEmpty()) {
            QCOMPARE(pressed->text(), QString(action).replace(QStringLiteral("&"), QStringLiteral("&&")));
            QCOMPARE(pressed->accessibleName(), action);
        } else {
            QCOMPARE(pressed->text(), i18n::tr(QStringLiteral("common.retry")));
        }
        QTest::keyClick(pressed, Qt::Key_Return);
        QTest::keyClick(pressed, Qt::Key_Space);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QSignalSpy& wanted = button == QLatin1String("retryButton") ? retries : actions;
        QSignalSpy& other = button == QLatin1String("retryButton") ? actions : retries;
        QCOMPARE(wanted.count(), 3);
        QCOMPARE(other.count(), 0);
    }

    // A failure where the place has no retry of its own shows no button and keeps the keyboard
    // out; a later failure with Retry shows it again.
    void aFailureWithoutRetry()
    {
        showView(QSize(600, 400));
        m_view->showError(QStringLiteral("Gone"), LoadStateView::Retry::none);
        QCOMPARE(shownNames(m_view), (QStringList{"errorIcon", "errorText"}));
        auto* before = m_window->findChild<QPushButton*>(QStringLiteral("before"));
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(!m_view->isAncestorOf(QApplication::focusWidget()));
        m_view->showError(QStringLiteral("Again"));
        QCOMPARE(shownNames(m_view), (QStringList{"errorIcon", "errorText", "retryButton"}));
    }

    // The empty state without an action after one with it: the button goes.
    void theActionGoesWithItsLabel()
    {
        showView(QSize(600, 400));
        m_view->showEmpty(QStringLiteral("None"), QStringLiteral("Add"));
        QVERIFY(m_view->actionButton()->isVisible());
        m_view->showEmpty(QStringLiteral("None"));
        QVERIFY(!m_view->actionButton()->isVisible());
        QCOMPARE(shownNames(m_view), (QStringList{"emptyIcon", "emptyText"}));
    }

    // A view shown before it was told anything shows its spinner; a page may name the spinner.
    void startsLoading()
    {
        showView(QSize(600, 400));
        QCOMPARE(m_view->state(), LoadState::loading);
        QVERIFY(m_view->spinner()->isVisible());
        m_view->spinner()->setObjectName(QStringLiteral("pageSpinner"));
        QVERIFY(m_window->findChild<Spinner*>(QStringLiteral("pageSpinner")));
    }

    // In Armenian at the narrowest window, a long text wraps and a long action label is cut
    // with the whole label as its tool tip: nothing is wider than the window.
    void fitsTheNarrowestWindowInArmenian()
    {
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("hy")));
        showView(QSize(360, 600));
        const QString longText = QStringLiteral("Սերվերը չի պատասխանում։ Խնդրում ենք փորձել մի փոքր ուշ՝ "
                                                "https://example.invalid/a/very/long/address/without/any/spaces");
        m_view->showError(longText);
        QTRY_COMPARE(m_view->findChild<QPushButton*>("retryButton")->text(), QStringLiteral("Կրկնել"));
        QVERIFY(m_view->minimumSizeHint().width() <= 360);
        QCOMPARE(m_window->width(), 360);
        auto* label = m_view->findChild<QLabel*>("errorText");
        QVERIFY(label->geometry().right() < m_view->width());

        const QString longAction = QStringLiteral("Ավելացնել առաջին ապրանքը կատալոգում և սկսել վաճառքը հենց այսօր");
        m_view->showEmpty(QStringLiteral("Ապրանքներ դեռ չկան"), longAction);
        QVERIFY(m_view->minimumSizeHint().width() <= 360);
        QPushButton* add = m_view->actionButton();
        QTRY_VERIFY(add->geometry().right() < m_view->width() && add->geometry().left() >= 0);
        QVERIFY(add->text().endsWith(QStringLiteral("…")));
        QCOMPARE(add->toolTip(), longAction);

        // Wide again: the whole label, no tool tip.
        m_window->resize(900, 600);
        QTRY_COMPARE(add->text(), longAction);
        QVERIFY(add->toolTip().isEmpty());
    }

    // The Retry label follows the language.
    void retryFollowsTheLanguage()
    {
        showView(QSize(600, 400));
        m_view->showError(QStringLiteral("Down"));
        QCOMPARE(m_view->retryButton()->text(), i18n::tr(QStringLiteral("common.retry")));
        test::runTask(i18n::L10n::instance().setLanguage(QStringLiteral("ru")));
        QCOMPARE(m_view->retryButton()->text(), QStringLiteral("Повторить"));
    }
};

QTEST_MAIN(LoadStateViewTest)
#include "test_load_state_view.moc"
