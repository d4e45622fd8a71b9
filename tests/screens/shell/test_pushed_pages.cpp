// Pages pushed over a window and awaited until they close: their value, the back action (button
// and Alt+Left), content that refuses to close, stacking, and the window going away first.

#include "app_fixture.h"

#include "screens/shell/pushed_pages.h"
#include "theme/theme.h"
#include "utils/spawn.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace orvo;

namespace {

// A form that keeps its page open while it holds unsaved input.
class Form : public QWidget {
public:
    Form()
    {
        setObjectName(QStringLiteral("form"));
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("field"));
    }
    QLineEdit* field() const { return m_field; }
    bool dirty = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (dirty)
            event->ignore();
        else
            event->accept();
    }

private:
    QLineEdit* m_field;
};

struct Outcome {
    bool done = false;
    std::optional<int> value;
    QPointer<Form> form;
};

QCoro::Task<> awaitPage(QWidget* context, std::shared_ptr<Outcome> out, QString title)
{
    PushPageOptions options;
    options.title = std::move(title);
    auto shown = pushPage<int>(context, [out](PushedPage&) {
        auto* form = new Form;
        out->form = form;
        return form;
    }, options);
    out->value = co_await std::move(shown);
    out->done = true;
}

std::shared_ptr<Outcome> push(QWidget* context, const QString& title = QStringLiteral("Detail"))
{
    auto out = std::make_shared<Outcome>();
    spawn(awaitPage(context, out, title));
    return out;
}

}  // namespace

class PushedPagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_under = nullptr;

    PageStack* stack() const { return PageStack::of(m_window.get()); }

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
        m_window = std::make_unique<QWidget>();
        m_under = new QLineEdit(m_window.get());
        m_under->setObjectName(QStringLiteral("under"));
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_under->setFocus();
    }

    void cleanup() { m_window.reset(); }

    void awaitedValue()
    {
        auto out = push(m_window.get(), QStringLiteral("Anna Petrosyan"));
        QVERIFY(!out->done);
        QCOMPARE(stack()->depth(), 1);
        QVERIFY(stack()->isVisible());
        QCOMPARE(stack()->geometry(), m_window->rect());
        PushedPage* page = stack()->top();
        QCOMPARE(page->title(), QStringLiteral("Anna Petrosyan"));
        // The page takes the keyboard: its first field has the focus.
        TRY_FOCUS(out->form->field());

        QVERIFY(closePageWith(out->form->field(), 42));
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::optional<int>(42));
        QCOMPARE(stack()->depth(), 0);
        QVERIFY(!stack()->isVisible());
        QTRY_VERIFY(out->form.isNull());
        // The keyboard goes back where it was.
        TRY_FOCUS(m_under);
        // Outside a page nothing is closed.
        QVERIFY(!closePageWith(m_under, 1));
        QVERIFY(!closePage(m_under));
    }

    void backActions_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("back button") << false;
        QTest::newRow("Alt+Left") << true;
    }

    void backActions()
    {
        QFETCH(bool, byKey);
        auto out = push(m_window.get());
        TRY_FOCUS(out->form->field());
        auto back = [&] {
            if (byKey)
                QTest::keyClick(out->form->field(), Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(stack()->top()->findChild<QToolButton*>(QStringLiteral("pushedPageBack")), Qt::LeftButton);
        };

        // Unsaved input keeps the page.
        out->form->dirty = true;
        back();
        QCOMPARE(stack()->depth(), 1);
        QVERIFY(!out->done);

        out->form->dirty = false;
        back();
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::nullopt);
        QCOMPARE(stack()->depth(), 0);
    }

    void pagesStack()
    {
        auto first = push(m_window.get(), QStringLiteral("First"));
        auto second = push(m_window.get(), QStringLiteral("Second"));
        QCOMPARE(stack()->depth(), 2);
        QCOMPARE(stack()->top()->title(), QStringLiteral("Second"));
        QVERIFY(stack()->back());
        QTRY_VERIFY(second->done);
        QVERIFY(!first->done);
        QCOMPARE(stack()->top()->title(), QStringLiteral("First"));

        // closeAll stops at a page that refuses and keeps it and those below.
        auto third = push(m_window.get(), QStringLiteral("Third"));
        first->form->dirty = true;
        QVERIFY(!stack()->closeAll());
        QTRY_VERIFY(third->done);
        QVERIFY(!first->done);
        QCOMPARE(stack()->depth(), 1);
        first->form->dirty = false;
        QVERIFY(stack()->closeAll());
        QTRY_VERIFY(first->done);
    }

    // The window going away ends the wait with nothing, never with an error.
    void windowGoesFirst()
    {
        auto out = push(m_window.get());
        m_window.reset();
        QTRY_VERIFY(out->done);
        QCOMPARE(out->value, std::nullopt);
    }
};

QTEST_MAIN(PushedPagesTest)
#include "test_pushed_pages.moc"
