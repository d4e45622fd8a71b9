// The filter bar: the active count, the panel's working copy, apply, clear-all, dismissal and the
// date pickers.

#include "app_fixture.h"
#include "fake_list_server.h"
#include "task_runner.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/list/entity_list_state.h"
#include "widgets/list/elided_button.h"
#include "widgets/list/filter_bar.h"
#include "widgets/list/filter_bar_panel.h"
#include "widgets/pickers/calendar_view.h"
#include "widgets/views/badge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvo;

// QTest::addColumn and QFETCH carry values in a QVariant, so FilterValues has to be a declared
// metatype before the data tables below name it. The macro specializes a Qt template and so stands
// at global scope, outside any namespace.
Q_DECLARE_METATYPE(orvo::FilterValues)

namespace {

// One field of each filter type the tests use. The three fields own four keys, status, q, from and
// to, because the date range has a key for each end. With these fields the active count can
// therefore reach 3, not 4.
QList<FilterFieldDef> demoFields()
{
    FilterFieldDef status;
    status.type = FilterType::select;
    status.key = QStringLiteral("status");
    status.label = QStringLiteral("Status");
    // Each option is a label and then the value to store. The tests pick options by position: 0 is
    // "Any" with an empty value, 1 is "paid" and 2 is "pending".
    status.options = {{QStringLiteral("Any"), QString()}, {QStringLiteral("Paid"), QStringLiteral("paid")},
                      {QStringLiteral("Pending"), QStringLiteral("pending")}};
    FilterFieldDef text;
    text.type = FilterType::text;
    text.key = QStringLiteral("q");
    text.label = QStringLiteral("Contains");
    FilterFieldDef dates;
    dates.type = FilterType::dateRange;
    dates.key = QStringLiteral("from");
    // The second key makes the end date part of the same field, so both ends share one place in
    // the active count.
    dates.key2 = QStringLiteral("to");
    dates.label = QStringLiteral("From");
    return {status, text, dates};
}

}  // namespace

class FilterBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Parented to m_window, so it is deleted with the window in cleanup(). A test must build a new
    // bar, through makeBar() or by hand, before it uses this pointer.
    FilterBar* m_bar = nullptr;
    // One entry for each call of the bar's apply callback. The size tells how often values were
    // applied, and an empty list tells that a dismissal applied nothing.
    QList<FilterValues> m_applied;

    // Builds a shown window with one bar that starts from the given values and reports to
    // m_applied. Tests that drive the bar from an EntityListState build their own window instead.
    void makeBar(FilterValues initial)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 700);
        auto* column = new QVBoxLayout(m_window.get());
        // QtTest runs all functions and data rows on one test object, so entries from the previous
        // run would otherwise still be here.
        m_applied.clear();
        // The callback captures this, which is fine because the test object outlives the window
        // and the bar in it.
        m_bar = new FilterBar(demoFields(), [this](const FilterValues& v) { m_applied.append(v); }, std::move(initial),
                              m_window.get());
        column->addWidget(m_bar);
        column->addStretch();
        m_window->show();
        // Mouse events and the opening of the panel need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Clicks the bar as a user would and returns the open panel, or nullptr when it does not
    // appear before qWaitFor() times out.
    FilterPanel* openPanel()
    {
        QTest::mouseClick(m_bar, Qt::LeftButton);
        // The panel opens on a later turn of the event loop.
        if (!QTest::qWaitFor([this] { return m_bar->panel() && ModalLayer::topmost(m_window.get()); }))
            return nullptr;
        return m_bar->panel();
    }

    // The layer on top at this moment: the panel's own, the date picker's while that is open over
    // the panel, or null when nothing is open. Ask again after each step that opens or closes one.
    ModalLayer* layer() { return ModalLayer::topmost(m_window.get()); }

    // Finds the editor of a key by its object name, for example "field-q". W must match the
    // editor's class, or findChild() returns null: QComboBox for status, QLineEdit for q,
    // ElidedButton for from and to.
    template <typename W>
    W* field(FilterPanel* panel, const QString& key)
    {
        return panel->findChild<W*>(QStringLiteral("field-") + key);
    }

    // The result may arrive after the click returns, so callers wait with QTRY_COMPARE on
    // m_applied or on the list state before they check anything else.
    void clickApply(FilterPanel* panel)
    {
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    }

private Q_SLOTS:
    // QtTest calls this before every test function and again before every data row, so no row sees
    // the settings of the one before.
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    // Runs after each function or row, also after a failed one. Deleting the window takes the bar
    // with it; the event pass then delivers what is still queued, so it does not reach the next
    // test.
    void cleanup()
    {
        m_window.reset();
        QCoreApplication::processEvents();
    }

    // The count goes by field, not by key. A field counts once when at least one of its keys has a
    // non-empty value.
    void activeCount_data()
    {
        QTest::addColumn<FilterValues>("values");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << FilterValues{} << 0;
        QTest::newRow("select") << FilterValues{{"status", "paid"}} << 1;
        // The end date is enough by itself; the start date need not be set.
        QTest::newRow("end date only") << FilterValues{{"to", "2024-01-31"}} << 1;
        QTest::newRow("both dates count once") << FilterValues{{"from", "2024-01-01"}, {"to", "2024-01-31"}} << 1;
        QTest::newRow("empty text does not count") << FilterValues{{"q", ""}} << 0;
        // "page" belongs to none of the demo fields, so of the two keys just q counts.
        QTest::newRow("keys of no field do not count") << FilterValues{{"page", "2"}, {"q", "x"}} << 1;
        QTest::newRow("all three") << FilterValues{{"status", "paid"}, {"q", "x"}, {"from", "2024-01-01"}} << 3;
    }

    // Calls the counting function directly, without a widget, so a failure here points at the rule
    // and not at the bar.
    void activeCount()
    {
        QFETCH(FilterValues, values);
        QFETCH(int, count);
        QCOMPARE(activeFilterCount(demoFields(), values), count);
    }

    void initialValueShownAndCounted()
    {
        makeBar({{"status", "paid"}});
        QCOMPARE(m_bar->activeCount(), 1);
        QCOMPARE(m_bar->text(), i18n::tr(QStringLiteral("filter.title")));
        // A language switch relabels the button and keeps the chosen filters.
        auto& l10n = i18n::L10n::instance();
        const QString before = l10n.lang();
        const QString shownBefore = m_bar->text();
        // Switches to whichever of the two languages is not current, so the label has to change
        // whatever language the test starts in.
        test::runTask(l10n.setLanguage(before == QLatin1String("ru") ? QStringLiteral("en") : QStringLiteral("ru")));
        QCOMPARE(m_bar->text(), i18n::tr(QStringLiteral("filter.title")));
        // Without this check the comparison above would also pass if both languages had the same
        // title and the button had never been relabelled.
        QVERIFY(m_bar->text() != shownBefore);
        QCOMPARE(m_bar->activeCount(), 1);
        // Back to the first language before the panel opens, so the captions below are read in the
        // language the test began with.
        test::runTask(l10n.setLanguage(before));
        FilterPanel* panel = openPanel();
        QVERIFY(panel);
        QCOMPARE(field<QComboBox>(panel, "status")->currentText(), QStringLiteral("Paid"));
        QCOMPARE(field<QLineEdit>(panel, "q")->text(), QString());
        // With no date chosen, the start button shows the field's own label, while the end button
        // shows a translated text because the field defines no label for it.
        QCOMPARE(field<ElidedButton>(panel, "from")->caption(), QStringLiteral("From"));
        QCOMPARE(field<ElidedButton>(panel, "to")->caption(), i18n::tr(QStringLiteral("filter.to")));
        QVERIFY(panel->findChild<QPushButton*>(QStringLiteral("clearAllButton"))->isEnabled());
        // The dialogs' header: close, title and "Clear all" on one line, no second close button
        // over the corner; the keyboard starts in the first field.
        QVERIFY(!layer()->findChild<QWidget*>(QStringLiteral("modalCloseButton")));
        auto* close = panel->findChild<QWidget*>(QStringLiteral("dialogHeaderClose"));
        auto* title = panel->findChild<QWidget*>(QStringLiteral("dialogHeaderTitle"));
        auto* clearAll = panel->findChild<QWidget*>(QStringLiteral("clearAllButton"));
        // The centre of a widget as a height within the panel. The three widgets may have
        // different parents, so their own y() values could not be compared.
        const auto middle = [panel](QWidget* w) { return w->mapTo(panel, w->rect().center()).y(); };
        // Two pixels of play allow for rounding when widgets of different heights are centred on
        // one line.
        QVERIFY(std::abs(middle(close) - middle(title)) <= 2);
        QVERIFY(std::abs(middle(clearAll) - middle(title)) <= 2);
        TRY_FOCUS(static_cast<QWidget*>(field<QComboBox>(panel, "status")));
    }

    // Connected to a list state, the bar shows the state's fields and values; applying puts the
    // values in force and reloads page 1 with them; a change made elsewhere (a screen clearing
    // its filters) shows on the badge.
    void connectedToAListState()
    {
        test::FakeListServer server;
        EntityListStateOptions o;
        o.endpoint = QStringLiteral("/orders");
        o.filterFields = demoFields();
        o.initialFilters = {{"status", "paid"}};
        m_window = std::make_unique<QWidget>();
        auto* state = new EntityListState(o, m_window.get());
        // The fetcher goes in before start(), so the first load already reaches the fake server,
        // which records the page and query of the last request.
        state->setFetcher(server.fetcher());
        state->start();
        // Leaves page 1 on purpose. Only from page 2 can the later check for page "1" prove that
        // applying filters goes back to the start.
        state->nextPage();
        QCOMPARE(server.lastPage(), QStringLiteral("2"));
        auto* column = new QVBoxLayout(m_window.get());
        // This constructor takes the fields, the values and the place to apply them from the
        // state, so m_applied plays no part in this test.
        m_bar = new FilterBar(state, m_window.get());
        column->addWidget(m_bar);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_bar->activeCount(), 1);
        QVERIFY(m_bar->badge()->isVisible());
        QCOMPARE(m_bar->badge()->count(), 1);

        FilterPanel* panel = openPanel();
        QVERIFY(panel);
        QCOMPARE(field<QComboBox>(panel, "status")->currentText(), QStringLiteral("Paid"));
        // The blanks are typed on purpose: the state and the query must both receive "anna".
        QTest::keyClicks(field<QLineEdit>(panel, "q"), QStringLiteral(" anna "));
        clickApply(panel);
        QTRY_COMPARE(state->filters(), (FilterValues{{"status", "paid"}, {"q", "anna"}}));
        QCOMPARE(server.lastPage(), QStringLiteral("1"));
        QCOMPARE(server.lastQuery().value("q"), QStringLiteral("anna"));
        QCOMPARE(server.lastQuery().value("status"), QStringLiteral("paid"));
        QCOMPARE(m_bar->badge()->count(), 2);

        // The call goes to the state and not to the bar. The checks follow without a wait, so the
        // bar must have caught up by the time clearFilters() returns.
        state->clearFilters();
        QCOMPARE(m_bar->activeCount(), 0);
        QVERIFY(!m_bar->badge()->isVisible());
        QVERIFY(!server.lastQuery().contains("q"));
    }

    // Both rows start from q = "old". The second shows that text of blanks alone takes the key out
    // instead of storing an empty value, unlike the select's "Any" option, which stores one.
    void textIsTrimmed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FilterValues>("applied");
        QTest::newRow("blanks around") << "  abc  " << FilterValues{{"status", "paid"}, {"q", "abc"}};
        QTest::newRow("only blanks remove the key") << "   " << FilterValues{{"status", "paid"}};
    }

    void textIsTrimmed()
    {
        QFETCH(QString, typed);
        QFETCH(FilterValues, applied);
        makeBar({{"status", "paid"}, {"q", "old"}});
        FilterPanel* panel = openPanel();
        auto* edit = field<QLineEdit>(panel, "q");
        QCOMPARE(edit->text(), QStringLiteral("old"));
        // Emptied with keys, as a user does it: QLineEdit emits textEdited for typed changes but
        // not for setText().
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        clickApply(panel);
        QTRY_COMPARE(m_applied.size(), 1);
        QCOMPARE(m_applied.first(), applied);
        // By the time the callback has run, the bar holds the same values itself and the panel is
        // closed.
        QCOMPARE(m_bar->values(), applied);
        QVERIFY(!m_bar->isPanelOpen());
    }

    void chosenOptionAndPassThroughKeepOrder()
    {
        // Keys of no field pass through, in order; new keys follow.
        makeBar({{"page", "2"}, {"status", "paid"}});
        FilterPanel* panel = openPanel();
        auto* combo = field<QComboBox>(panel, "status");
        combo->setCurrentIndex(2);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the test
        // emits it by hand to act as that choice.
        Q_EMIT combo->activated(2);
        QTest::keyClicks(field<QLineEdit>(panel, "q"), QStringLiteral("x"));
        clickApply(panel);
        QTRY_COMPARE(m_applied.size(), 1);
        // "page" and "status" keep their places although status has changed; q is new and goes to
        // the end.
        QCOMPARE(m_applied.first().keys(), (QStringList{"page", "status", "q"}));
        QCOMPARE(m_applied.first().value("status"), QStringLiteral("pending"));
        // The option whose value is "" stores "": chosen, not cleared. It counts as no filter.
        panel = openPanel();
        // Looked up again, because the earlier pointer came from the panel that Apply closed.
        combo = field<QComboBox>(panel, "status");
        combo->setCurrentIndex(0);
        Q_EMIT combo->activated(0);
        clickApply(panel);
        QTRY_COMPARE(m_applied.size(), 2);
        QCOMPARE(m_applied.last().keys(), (QStringList{"page", "status", "q"}));
        QCOMPARE(m_applied.last().value("status"), QString());
        // Of page, status and q just q counts: page belongs to no field and status is empty.
        QCOMPARE(m_bar->activeCount(), 1);
        // Opened again, the panel shows that choice.
        panel = openPanel();
        QCOMPARE(field<QComboBox>(panel, "status")->currentIndex(), 0);
    }

    void clearAllThenApply()
    {
        makeBar({{"status", "paid"}, {"from", "2024-01-01"}, {"q", "x"}});
        QCOMPARE(m_bar->activeCount(), 3);
        FilterPanel* panel = openPanel();
        auto* clearAll = panel->findChild<QPushButton*>(QStringLiteral("clearAllButton"));
        QTest::mouseClick(clearAll, Qt::LeftButton);
        // Clearing empties only the panel's working copy. The bar's values change later, through
        // Apply.
        QVERIFY(panel->working().isEmpty());
        QVERIFY(!clearAll->isEnabled());
        // With no stored value the combo falls back to its first option, and the date button to
        // its label.
        QCOMPARE(field<QComboBox>(panel, "status")->currentText(), QStringLiteral("Any"));
        QCOMPARE(field<QLineEdit>(panel, "q")->text(), QString());
        QCOMPARE(field<ElidedButton>(panel, "from")->caption(), QStringLiteral("From"));
        QVERIFY(panel->isVisible());  // the panel stays open
        clickApply(panel);
        QTRY_COMPARE(m_applied.size(), 1);
        // Applying nothing is still an apply: the callback runs once, with an empty set.
        QVERIFY(m_applied.first().isEmpty());
        QCOMPARE(m_bar->activeCount(), 0);
    }

    // The text in "how" selects the branch of the test below that closes the panel.
    void dismissalDiscardsTheWorkingCopy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close button") << "close";
        QTest::newRow("click outside") << "scrim";
    }

    void dismissalDiscardsTheWorkingCopy()
    {
        QFETCH(QString, how);
        const FilterValues initial{{"status", "paid"}};
        makeBar(initial);
        FilterPanel* panel = openPanel();
        // Changes the working copy in two ways, dropping status and adding q, so either change
        // would show up later if it leaked into the bar.
        QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("clearAllButton")), Qt::LeftButton);
        QTest::keyClicks(field<QLineEdit>(panel, "q"), QStringLiteral("abc"));
        ModalLayer* dialog = layer();
        QVERIFY(dialog);
        if (how == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("close")) {
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("dialogHeaderClose")), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));  // on the dimmed window, outside the panel
        }
        QTRY_VERIFY(!m_bar->isPanelOpen());
        QVERIFY(!layer());
        QVERIFY(m_applied.isEmpty());
        QCOMPARE(m_bar->values(), initial);
        QCOMPARE(m_bar->activeCount(), 1);
        // The next opening starts again from the applied values.
        panel = openPanel();
        // The panel starts from a fresh copy of the bar's values: status is back and the typed
        // "abc" is gone.
        QCOMPARE(panel->working(), initial);
    }

    void datePicking()
    {
        makeBar({});
        FilterPanel* panel = openPanel();
        QVERIFY(panel);
        auto* from = field<ElidedButton>(panel, "from");
        QTest::mouseClick(from, Qt::LeftButton);
        // The picker opens as a second layer above the panel, so the object name of the topmost
        // layer tells which of the two is in front.
        QTRY_VERIFY(layer() && layer()->objectName() == QLatin1String("datePickerDialog"));
        auto* calendar = layer()->findChild<CalendarView*>();
        QVERIFY(calendar);
        QCOMPARE(calendar->firstDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->lastDate(), QDate(2035, 1, 1));
        // With no start date stored, the calendar opens on today.
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        calendar->setSelectedDate(QDate(2024, 3, 5));
        QTest::mouseClick(layer()->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
        // OK writes to the panel's working copy; the bar gets the date only with Apply.
        QTRY_COMPARE(panel->working().value("from"), QStringLiteral("2024-03-05"));
        // Sent as 2024-03-05, read as the tables write dates.
        QCOMPARE(from->caption(), i18n::fmtDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
        // Text that is no date is shown unchanged rather than as an empty caption.
        QCOMPARE(filterDateCaption(QStringLiteral("not a date")), QStringLiteral("not a date"));
        QCOMPARE(layer()->objectName(), QStringLiteral("appModal"));  // back on the panel

        // Reopened, the picker shows the stored day; cancelled, nothing changes.
        QTest::mouseClick(from, Qt::LeftButton);
        QTRY_VERIFY(layer() && layer()->objectName() == QLatin1String("datePickerDialog"));
        QCOMPARE(layer()->findChild<CalendarView*>()->selectedDate(), QDate(2024, 3, 5));
        QTest::mouseClick(layer()->findChild<QPushButton*>(QStringLiteral("datePickerCancel")), Qt::LeftButton);
        QTRY_COMPARE(layer()->objectName(), QStringLiteral("appModal"));
        QCOMPARE(panel->working().value("from"), QStringLiteral("2024-03-05"));
        // Choosing a start date does not fill in the end date.
        QVERIFY(!panel->working().contains("to"));

        clickApply(panel);
        QTRY_COMPARE(m_applied.size(), 1);
        QCOMPARE(m_applied.first(), (FilterValues{{"from", "2024-03-05"}}));
        QCOMPARE(m_bar->activeCount(), 1);
    }

    // An invalid QDate() as the expected value means that the parser refuses the text.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("blanks around") << " 2024-12-31 " << QDate(2024, 12, 31);
        // 2024 is a leap year, but February still ends on the 29th.
        QTest::newRow("not a day") << "2024-02-30" << QDate();
        QTest::newRow("other shape") << "05.03.2024" << QDate();
        // The first four characters are Arabic-Indic digits for 2024. QChar::isDigit() accepts
        // those too, so a parser built on it alone would let this text through.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠٢٤-03-05") << QDate();
    }

    void dateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseFilterDate(text), date);
        // Only a valid date can be written back. The round trip gives the trimmed text, so "
        // 2024-12-31 " returns without its blanks.
        if (date.isValid())
            QCOMPARE(filterDateText(date), text.trimmed());
        // Years below 1000 are padded to four digits. This check does not depend on the data row.
        QCOMPARE(filterDateText(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FilterBarTest)
#include "test_filter_bar.moc"
