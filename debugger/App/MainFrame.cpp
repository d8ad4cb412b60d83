/*
 * The debugger's main window. It owns the file tree and creates the output sink, breakpoint store,
 * recent-file list, script area and debug controller, then docks four panes around the script
 * area. Most behaviour comes from signal connections: the panes, controller and file tree ask for
 * a script to be opened or a line to be marked, and lambdas here carry it out. ConnectDebugger
 * runs after CreatePanes because it connects to the file view, debug pane and function browser
 * made there. Geometry, dock state and recent files are read from QSettings at start and written
 * in closeEvent. The debugger settings arrive later through UseSettings.
 */
#include "debugger/App/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTreeView>

#include "debugger/Breakpoints/BreakpointList.h"
#include "debugger/Breakpoints/BreakpointStore.h"
#include "debugger/Core/ApplicationInfo.h"
#include "debugger/Core/ApplicationLook.h"
#include "debugger/Core/Icons.h"
#include "debugger/Core/RecentFiles.h"
#include "debugger/Core/UserPrompt.h"
#include "debugger/Debug/DebugController.h"
#include "debugger/DebugPane/PropertiesWnd.h"
#include "debugger/Editor/ScriptArea.h"
#include "debugger/Editor/ScriptEditor.h"
#include "debugger/Explorer/FileTree.h"
#include "debugger/Explorer/FileView.h"
#include "debugger/FunctionBrowser/ClassView.h"
#include "debugger/Output/OutputSink.h"
#include "debugger/Output/OutputWnd.h"
#include "debugger/Settings/DebuggerSettings.h"
#include "debugger/Settings/SettingsKeeper.h"

namespace kelvra::ide {

namespace {

const QString kGeometryKey = QStringLiteral("MainFrame/Geometry");
const QString kStateKey = QStringLiteral("MainFrame/State");
// restoreState refuses state saved under another version, so changing this number drops every
// saved dock layout.
constexpr int kLayoutVersion = 1;

QString StateText(DebugState state) {
  switch (state) {
    case DebugState::Stopped:
      return QStringLiteral("Stopped");
    case DebugState::Running:
      return QStringLiteral("Running");
    case DebugState::Paused:
      return QStringLiteral("Paused");
    case DebugState::SteppingIn:
      return QStringLiteral("Stepping in");
    case DebugState::SteppingOver:
      return QStringLiteral("Stepping over");
    case DebugState::SteppingOut:
      return QStringLiteral("Stepping out");
  }
  // Reached only for a value outside the enumerators, which then shows no text.
  return {};
}

}  // namespace

// The controller's initialiser uses the sink, breakpoints and script area, so those must already
// be built when it runs.
CMainFrame::CMainFrame(std::unique_ptr<CFileTree> tree, CUserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent),
      m_prompt(prompt),
      m_tree(std::move(tree)),
      m_sink(new COutputSink(this)),
      m_breakpoints(new CBreakpointStore(this)),
      m_recentFiles(new CRecentFiles(this)),
      m_scripts(new CScriptArea(*m_breakpoints, prompt, this)),
      m_controller(new CDebugController(*m_sink, *m_breakpoints, *m_scripts, this)) {
  setObjectName(QStringLiteral("MainFrame"));
  setWindowTitle(kApplicationTitle);
  setWindowIcon(Icon(IconId::Application));
  setAcceptDrops(true);
  setCentralWidget(m_scripts);
  // Giving the bottom corners to the side areas lets the left and right panes run the full height
  // beside the output pane.
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  CreatePanes();
  CreateActions();
  CreateMenus();
  CreateToolBar();
  ConnectDebugger();

  m_stateLabel = new QLabel(this);
  // A permanent widget stays visible while temporary messages come and go.
  statusBar()->addPermanentWidget(m_stateLabel);
  // Between prompts the status bar says it is ready.
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
    // When a message clears, "Ready" replaces it. That change carries non-empty text, so this
    // handler does not loop.
    if (message.isEmpty()) statusBar()->showMessage(QStringLiteral("Ready"));
  });
  statusBar()->showMessage(QStringLiteral("Ready"));

  connect(m_scripts, &CScriptArea::scriptOpened, m_recentFiles, &CRecentFiles::Add);
  connect(m_scripts, &CScriptArea::activeEditorChanged, this, [this] {
    UpdateEditActions();
    UpdateTitle();
  });
  connect(m_recentFiles, &CRecentFiles::changed, this, &CMainFrame::UpdateRecentMenu);
  // Restoring after the docks exist lets restoreState place them; UpdateDebugActions also fills in
  // the state label.
  RestoreLayout();
  UpdateDebugActions();
  UpdateEditActions();
}

// A run still going is stopped while the window is whole; then nothing may
// reach the window's parts while Qt takes its children down.
CMainFrame::~CMainFrame() {
  m_controller->StopRun();
  m_controller->disconnect();
  m_scripts->disconnect(this);
  m_tree->disconnect();
}

void CMainFrame::CreatePanes() {
  m_fileView = new CFileView(*m_tree, this);
  m_classView = new CClassView(this);
  m_output = new COutputWnd(*m_sink, this);
  m_debugPane = new CPropertiesWnd(*m_breakpoints, this);
  struct PaneInfo {
    Pane pane;
    QString title;
    QString name;
    QWidget* widget;
    Qt::DockWidgetArea area;
  };
  const PaneInfo panes[] = {
      {Pane::FileView, QStringLiteral("File View"), QStringLiteral("FileView"), m_fileView, Qt::LeftDockWidgetArea},
      {Pane::FunctionBrowser, QStringLiteral("Function Browser"), QStringLiteral("FunctionBrowser"), m_classView,
       Qt::LeftDockWidgetArea},
      {Pane::Output, QStringLiteral("Output"), QStringLiteral("Output"), m_output, Qt::BottomDockWidgetArea},
      {Pane::Debug, m_debugPane->Caption(), QStringLiteral("DebugPane"), m_debugPane, Qt::RightDockWidgetArea},
  };
  for (const PaneInfo& info : panes) {
    auto* dock = new QDockWidget(info.title, this);
    // saveState and restoreState find docks by object name, so each name must be unique and stay
    // the same.
    dock->setObjectName(info.name);
    dock->setWidget(info.widget);
    addDockWidget(info.area, dock);
    // Dock(pane) later reads this map, so every pane needs an entry here.
    m_docks[info.pane] = dock;
  }
  // The file view and function browser share one tabbed area, and the raise makes the file view
  // the visible tab.
  tabifyDockWidget(Dock(Pane::FileView), Dock(Pane::FunctionBrowser));
  Dock(Pane::FileView)->raise();
  resizeDocks({Dock(Pane::FileView), Dock(Pane::Debug)}, {260, 330}, Qt::Horizontal);
  resizeDocks({Dock(Pane::Output)}, {200}, Qt::Vertical);
  // A change of the debug pane's caption retitles its dock.
  connect(m_debugPane, &CPropertiesWnd::captionChanged, Dock(Pane::Debug), &QDockWidget::setWindowTitle);

  connect(m_output, &COutputWnd::locationWanted, this,
          [this](const QString& file, int lineIndex, int column, bool runtimeError) {
            if (CScriptEditor* editor = m_scripts->OpenScriptView(file)) {
              editor->ShowLine(runtimeError ? LineMarker::RuntimeError : LineMarker::CompileError, lineIndex, column);
            }
          });
  connect(m_output, &COutputWnd::matchWanted, this, [this](const QString& file, int lineIndex, int column) {
    if (CScriptEditor* editor = m_scripts->OpenScriptView(file)) {
      // The selection is as long as the current find text, so the match is highlighted over
      // exactly the searched text.
      editor->SelectRange(lineIndex, column, static_cast<int>(m_findRequest.text.size()));
    }
  });
  connect(m_output, &COutputWnd::hideWanted, this, [this] {
    Dock(Pane::Output)->hide();
    setFocus();
  });
  connect(m_debugPane, &CPropertiesWnd::locationWanted, this, [this](const QString& file, int lineIndex) {
    if (CScriptEditor* editor = m_scripts->OpenScriptView(file)) editor->ShowLine(LineMarker::StackLocation, lineIndex, 0);
  });
  connect(&m_debugPane->Breakpoints(), &CBreakpointList::locationWanted, this, [this](const QString& file, int lineIndex) {
    // OpenFile, unlike OpenScriptView, reports a missing file and drops it from the recent list.
    if (CScriptEditor* editor = OpenFile(file)) editor->ShowLine(LineMarker::BreakpointLocation, lineIndex, 0);
  });
  connect(m_fileView, &CFileView::openRequested, this, &CMainFrame::OpenFile);
  connect(m_fileView, &CFileView::compileRequested, this, [this](const QString& path) {
    m_controller->CompileScript(path);
  });
  connect(m_fileView, &CFileView::decompileRequested, this, [this](const QString& path) {
    m_controller->DecompileScript(path);
  });
  connect(m_tree.get(), &CFileTree::startupChanged, m_controller, &CDebugController::SetStartupScript);
  connect(m_classView, &CClassView::declarationWanted, this, [this](const QString& path, int line) {
    // The browser gives 1-based lines while ShowLine takes a line index, hence the minus one.
    if (CScriptEditor* editor = OpenFile(path)) editor->ShowLine(LineMarker::FunctionDefinition, line - 1, 0);
  });
  connect(m_classView, &CClassView::arrowsClearWanted, this, [this] {
    for (CScriptEditor* editor : m_scripts->Editors()) editor->ClearCurrentLine();
  });
}

void CMainFrame::ConnectDebugger() {
  CDebugController& controller = *m_controller;
  connect(&controller, &CDebugController::stateChanged, this, &CMainFrame::UpdateDebugActions);
  connect(&controller, &CDebugController::startupScriptChanged, this, &CMainFrame::UpdateDebugActions);
  connect(&controller, &CDebugController::editorsReadOnly, this, [this](bool readOnly) {
    m_scripts->SetEditorsReadOnly(readOnly);
    UpdateEditActions();
  });
  connect(&controller, &CDebugController::runChanged, m_fileView, &CFileView::SetRunActive);
  connect(&controller, &CDebugController::runChanged, m_debugPane,
          [this](bool exists) { m_debugPane->SetSession(exists ? m_controller->Session() : nullptr); });
  connect(&controller, &CDebugController::threadStarted, m_debugPane, &CPropertiesWnd::AddThread);
  connect(&controller, &CDebugController::threadEnded, m_debugPane, &CPropertiesWnd::RemoveThread);
  connect(&controller, &CDebugController::threadHalted, m_debugPane, &CPropertiesWnd::MarkThread);
  connect(&controller, &CDebugController::breakReached, this, &CMainFrame::ShowBreak);
  connect(&controller, &CDebugController::functionsLoaded, m_classView, &CClassView::Fill);
  connect(&controller, &CDebugController::functionsCleared, m_classView, &CClassView::Clear);
  connect(&controller, &CDebugController::runFinished, m_debugPane, &CPropertiesWnd::ClearGlobals);
  connect(&controller, &CDebugController::fileExplorerWanted, this, [this] { ShowPane(Pane::FileView); });
  connect(&controller, &CDebugController::functionBrowserWanted, this, [this] { ShowPane(Pane::FunctionBrowser); });
}

void CMainFrame::ShowBreak(const QString& path, int lineIndex, uint32_t threadId) {
  if (CScriptEditor* editor = m_scripts->OpenScriptView(path)) editor->ShowLine(LineMarker::Execution, lineIndex, 0);
  m_debugPane->ShowThread(threadId);
}

CScriptEditor* CMainFrame::OpenFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    m_prompt.ShowError(QStringLiteral("Cannot open %1: no such file.").arg(path));
    // A missing file is also taken off the recent list so it is not offered again.
    m_recentFiles->Remove(path);
    return nullptr;
  }
  CScriptEditor* editor = m_scripts->OpenScriptView(path);
  // A null editor for a script name gets no message here; only non-script names are reported.
  if (editor == nullptr && !CScriptArea::IsScriptName(path)) {
    m_prompt.ShowError(
        QStringLiteral("Cannot open %1: only scripts (.kelvra) and compiled scripts (.bin) open here.").arg(path));
  }
  return editor;
}

void CMainFrame::UseSettings(CDebuggerSettings& settings) {
  m_settings = new CSettingsKeeper(settings, *m_breakpoints, *m_sink, this);
  const QString startup = m_settings->Load();
  // Load gives the saved start-up script, or an empty string when there is none.
  if (!startup.isEmpty()) SetStartupScript(startup);
  m_debugPane->SetView(static_cast<script::ViewAs>(settings.View()));
  m_debugPane->SetShowAddress(settings.ShowAddress());
  // Kept for the save at exit.
  connect(m_debugPane, &CPropertiesWnd::variableOptionsChanged, this, [this, &settings] {
    settings.SetView(static_cast<CDebuggerSettings::ViewAs>(m_debugPane->View()));
    settings.SetShowAddress(m_debugPane->ShowsAddress());
  });
  connect(m_controller, &CDebugController::startupScriptChanged, m_settings, &CSettingsKeeper::SetStartupScript);
}

bool CMainFrame::SetStartupScript(const QString& path) {
  // The script must appear in the file view, whose selection then becomes the tree's start-up
  // entry. Either step failing leaves the start-up script unchanged.
  if (!m_fileView->Reveal(QFileInfo(path).absoluteFilePath())) return false;
  if (!m_tree->SetStartup(m_fileView->Selected())) return false;
  OpenFile(path);
  return true;
}

void CMainFrame::ShowPane(Pane pane) {
  QDockWidget* dock = Dock(pane);
  dock->show();
  dock->raise();
  dock->widget()->setFocus();
}

void CMainFrame::CyclePane(int step) {
  std::vector<QWidget*> panes = {m_scripts};
  for (Pane pane : {Pane::FileView, Pane::FunctionBrowser, Pane::Output, Pane::Debug}) {
    if (Dock(pane)->isVisible()) panes.push_back(Dock(pane)->widget());
  }
  // When focus lies in none of the listed widgets, the script area counts as current.
  size_t current = 0;
  for (size_t i = 0; i < panes.size(); ++i) {
    if (panes[i]->isAncestorOf(QApplication::focusWidget()) || panes[i] == QApplication::focusWidget()) current = i;
  }
  // Adding the count keeps a backward step inside the range. Example: 3 panes, current 0, step -1
  // gives (0 + 3 - 1) % 3 = 2, the last pane.
  const size_t next = (current + panes.size() + static_cast<size_t>(step)) % panes.size();
  QWidget* target = panes[next];
  // Focus goes into the active editor rather than onto the area around it.
  if (target == m_scripts && m_scripts->ActiveEditor() != nullptr) target = m_scripts->ActiveEditor();
  // Raising the dock brings a tabbed pane to the front before it takes focus.
  if (auto* dock = qobject_cast<QDockWidget*>(target->parentWidget())) dock->raise();
  target->setFocus(Qt::TabFocusReason);
}

bool CMainFrame::SaveScreenshot(const QString& path) { return grab().save(path, "PNG"); }

void CMainFrame::RestoreLayout() {
  QSettings settings;
  m_recentFiles->Load(settings);
  if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
    const QRect screen = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->availableGeometry()
                                                                  : QRect(0, 0, 1280, 800);
    // With no saved geometry the window is 1280 by 800, shrunk to fit the primary screen's free
    // area.
    resize(std::min(1280, screen.width()), std::min(800, screen.height()));
  }
  restoreState(settings.value(kStateKey).toByteArray(), kLayoutVersion);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_scripts->CloseAll()) {
    // When CloseAll refuses, the window stays open and nothing is saved.
    event->ignore();
    return;
  }
  // The run is stopped before the layout and settings are written.
  m_controller->StopRun();
  QSettings settings;
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kStateKey, saveState(kLayoutVersion));
  m_recentFiles->Save(settings);
  // m_settings exists only once UseSettings has been called.
  if (m_settings != nullptr) m_settings->Save();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; dropEvent then opens only the local files among them.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) OpenFile(url.toLocalFile());
  }
  event->acceptProposedAction();
}

void CMainFrame::UpdateDebugActions() {
  // Each debug action follows the controller's own rule for whether that command is allowed in the
  // current state.
  for (const auto& [command, action] : m_debugActions) action->setEnabled(m_controller->IsCommandEnabled(command));
  m_stateLabel->setText(StateText(m_controller->State()));
  const QString startup = m_controller->StartupScript();
  m_stateLabel->setToolTip(startup.isEmpty() ? QStringLiteral("No start-up script")
                                             : QStringLiteral("Start-up script: ") + startup);
}

void CMainFrame::UpdateTitle() {
  CScriptEditor* editor = m_scripts->ActiveEditor();
  // The active editor's display name leads the title; with no editor only the application title
  // shows.
  setWindowTitle(editor == nullptr ? kApplicationTitle
                                   : CScriptArea::DisplayName(*editor) + QStringLiteral(" - ") + kApplicationTitle);
}

}  // namespace kelvra::ide
