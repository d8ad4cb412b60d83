// The breakpoint list: rows ordered by folder, file and line whatever the
// order of adding, one row per place, keyed by the file's canonical path;
// confirmed when a run loads the script (set through a symbolic link, hit
// through the real path); a click leads to the line, "Delete" removes the
// breakpoint and its mark.
#include <QSignalSpy>
#include <QtTest>

#include "debugger/App/MainFrame.h"
#include "debugger/Breakpoints/BreakpointList.h"
#include "debugger/Breakpoints/BreakpointStore.h"
#include "debugger/Core/QtMessagePump.h"
#include "debugger/Debug/DebugController.h"
#include "debugger/DebugPane/PropertiesWnd.h"
#include "debugger/DebugPane/Tabs.h"
#include "debugger/Editor/CodeEditor.h"
#include "debugger/Editor/ScriptArea.h"
#include "debugger/Explorer/FileTree.h"
#include "debugger/tests/TestSupport.h"

namespace kelvra::ide {

namespace {

// Milliseconds to wait for the running script: 20 seconds.
constexpr int kEventTimeout = 20000;

// Each row becomes "folder|file|line", so one list comparison checks every column of every row.
QStringList Rows(const QTreeWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list.topLevelItem(i);
    rows << row->text(CBreakpointList::PathColumn) + QLatin1Char('|') + row->text(CBreakpointList::FileColumn) +
                QLatin1Char('|') + row->text(CBreakpointList::LineColumn);
  }
  return rows;
}

}  // namespace

// Each test makes its own store or main frame. The temporary folder, the fake prompt and the
// message pump are shared by all tests.
class BreakpointListTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    test::UseApplicationNames();
    // The pump is made once before the first test and dropped after the last.
    m_pump = std::make_unique<CQtMessagePump>();
  }
  void cleanupTestCase() { m_pump.reset(); }

  // Folder before file before line: "/w/a" comes before "/w/a-b" although
  // "/w/a-b/c" sorts before "/w/a/z" as a whole path; 9 before 10.
  void rowsSortedByFolderFileAndLine() {
    CBreakpointStore store;
    // The list follows the store, as the comparisons after the Adds and Remove show.
    CBreakpointList list(store);
    store.Add(QStringLiteral("/w/a-b/c.kelvra"), 1);
    store.Add(QStringLiteral("/w/a/z.kelvra"), 10);
    store.Add(QStringLiteral("/w/a/z.kelvra"), 9);
    store.Add(QStringLiteral("/w/a/b.kelvra"), 30);
    store.Add(QStringLiteral("/w/a/z.kelvra"), 2);
    store.Add(QStringLiteral("/w/a/z.kelvra"), 9);
    QCOMPARE(Rows(list), QStringList({"/w/a|b.kelvra|30", "/w/a|z.kelvra|2", "/w/a|z.kelvra|9", "/w/a|z.kelvra|10",
                                      "/w/a-b|c.kelvra|1"}));
    QCOMPARE(store.BreakpointsIn(QStringLiteral("/w/a/z.kelvra")).size(), size_t(3));

    store.Remove(QStringLiteral("/w/a/z.kelvra"), 9);
    store.SetConfirmed(QStringLiteral("/w/a/z.kelvra"), 10, true);
    QCOMPARE(Rows(list), QStringList({"/w/a|b.kelvra|30", "/w/a|z.kelvra|2", "/w/a|z.kelvra|10", "/w/a-b|c.kelvra|1"}));
    QCOMPARE(list.topLevelItem(2)->toolTip(CBreakpointList::LineColumn), QStringLiteral("Confirmed by the running script"));
    QCOMPARE(list.topLevelItem(1)->toolTip(CBreakpointList::LineColumn), QStringLiteral("Not confirmed"));
  }

  // A file reached through a symbolic link or ".." is one file.
  void keyedByCanonicalPath() {
    const QString real = test::WriteFile(m_dir, QStringLiteral("real/s.kelvra"), "i32 x;\n");
    const QString link = QDir(m_dir.path()).filePath(QStringLiteral("link"));
    // The link points at the folder "real", so "link/s.kelvra" and "link/../real/s.kelvra" both
    // reach the file.
    QVERIFY(QFile::link(QFileInfo(real).path(), link));
    CBreakpointStore store;
    store.Add(link + QStringLiteral("/s.kelvra"), 1);
    store.Add(QDir(m_dir.path()).filePath(QStringLiteral("link/../real/s.kelvra")), 1);
    QCOMPARE(store.Breakpoints().size(), size_t(1));
    QVERIFY(store.Contains(real, 1));
    // The canonical path also resolves any links in the temporary folder's own path.
    QCOMPARE(store.Breakpoints().front().folder, QFileInfo(real).canonicalPath());
  }

  // The line without a statement stays unconfirmed; the run halts at the
  // other, and at the stop both are unconfirmed again.
  void confirmedAfterLoadThroughASymbolicLink() {
    const QString real = test::WriteFile(m_dir, QStringLiteral("confirm/real.kelvra"), "i32 a = 1;\n\ni32 b = 2;\n");
    const QString linkFolder = QDir(m_dir.path()).filePath(QStringLiteral("confirm-link"));
    QVERIFY(QFile::link(QFileInfo(real).path(), linkFolder));
    const QString throughLink = linkFolder + QStringLiteral("/real.kelvra");
    CMainFrame frame(test::WorkTree(m_dir), m_prompt);
    // Added out of order and through the link; the list still shows 2 before 3.
    frame.Breakpoints().Add(throughLink, 3);
    frame.Breakpoints().Add(throughLink, 2);
    CBreakpointList& list = frame.DebugPane().Breakpoints();
    auto confirmations = [&list] {
      QStringList texts;
      for (int i = 0; i < list.topLevelItemCount(); ++i) {
        texts << list.topLevelItem(i)->text(CBreakpointList::LineColumn) + QLatin1Char(' ') +
                     list.topLevelItem(i)->toolTip(CBreakpointList::LineColumn);
      }
      return texts;
    };
    QCOMPARE(confirmations(), QStringList({"2 Not confirmed", "3 Not confirmed"}));

    CDebugController& controller = frame.Controller();
    // The run uses the real path, while the breakpoints were set through the link.
    controller.SetStartupScript(real);
    QSignalSpy breaks(&controller, &CDebugController::breakReached);
    QVERIFY(controller.Execute(DebugCommandId::Run));
    // Checked right after Execute returns and before the break is awaited, so confirmation comes
    // with loading the script.
    QCOMPARE(confirmations(), QStringList({"2 Not confirmed", "3 Confirmed by the running script"}));
    QVERIFY(QTest::qWaitFor([&] { return !breaks.isEmpty(); }, kEventTimeout));
    QCOMPARE(breaks.first().at(1).toInt(), 2);
    auto* editor = qobject_cast<CCodeEditor*>(frame.Scripts().ActiveEditor());
    QVERIFY(editor != nullptr);
    const unsigned confirmed = 1U << CCodeEditor::ConfirmedBreakpointMark;
    QCOMPARE(editor->MarksAt(2) & confirmed, confirmed);

    // qWaitFor repeats Stop until Execute returns true or the timeout passes.
    QVERIFY(QTest::qWaitFor([&] { return controller.Execute(DebugCommandId::Stop); }, kEventTimeout));
    QCOMPARE(confirmations(), QStringList({"2 Not confirmed", "3 Not confirmed"}));
  }

  void clickLeadsToTheLineAndDeleteRemoves() {
    const QString script = test::WriteFile(m_dir, QStringLiteral("click.kelvra"), "i32 a;\ni32 b;\ni32 c;\n");
    CMainFrame frame(test::WorkTree(m_dir), m_prompt);
    frame.Breakpoints().Add(script, 3);
    CBreakpointList& list = frame.DebugPane().Breakpoints();
    // The window must be shown and exposed so that visualItemRect gives a real place to click.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The breakpoint tab is made current so that the list is visible for the click.
    frame.DebugPane().Tabs().setCurrentWidget(&list);
    const QRect rect = list.visualItemRect(list.topLevelItem(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    auto* editor = qobject_cast<CCodeEditor*>(frame.Scripts().ActiveEditor());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->Path(), script);
    QCOMPARE(editor->CurrentLineMarked(), 2);
    // Comparing for equality checks that no other mark sits on that line.
    QCOMPARE(editor->MarksAt(2),
             (1U << CCodeEditor::UnconfirmedBreakpointMark) | (1U << CCodeEditor::GreenArrowMark));

    // Removes row 0 directly instead of pressing the key.
    list.DeleteRow(0);
    QCOMPARE(list.topLevelItemCount(), 0);
    QVERIFY(!frame.Breakpoints().Contains(script, 3));
    // Only the breakpoint bit is checked; the arrow may remain.
    QCOMPARE(editor->MarksAt(2) & (1U << CCodeEditor::UnconfirmedBreakpointMark), 0U);
  }

 private:
  QTemporaryDir m_dir;
  test::CFakePrompt m_prompt;
  std::unique_ptr<CQtMessagePump> m_pump;
};

}  // namespace kelvra::ide

// QTEST_MAIN makes a main that runs each private slot, with initTestCase first and cleanupTestCase
// last.
QTEST_MAIN(kelvra::ide::BreakpointListTest)
#include <BreakpointListTest.moc>  // generated by moc from this file
