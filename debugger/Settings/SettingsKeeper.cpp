/*
 * Ties the settings object to the breakpoint store and the output pane. Load runs the settings'
 * Load, reports its outcome, and adds each stored breakpoint to the store with m_loading set. That
 * keeps each Add's toggled signal from saving the file halfway through. Save copies the store's
 * breakpoints back into the settings and writes them. The toggled handler and SetStartupScript
 * both save at once unless a load is under way.
 */
#include "debugger/Settings/SettingsKeeper.h"

#include <QDir>
#include <QFileInfo>

#include "debugger/Breakpoints/BreakpointStore.h"
#include "debugger/Output/OutputSink.h"
#include "debugger/Settings/DebuggerSettings.h"

namespace kelvra::ide {

CSettingsKeeper::CSettingsKeeper(CDebuggerSettings& settings, CBreakpointStore& breakpoints, COutputSink& output,
                                 QObject* parent)
    : QObject(parent), m_settings(settings), m_breakpoints(breakpoints), m_output(output) {
  // With this as the context object, the connection ends when the keeper is destroyed.
  connect(&breakpoints, &CBreakpointStore::toggled, this, [this] {
    if (!m_loading) Save();
  });
}

QString CSettingsKeeper::Load() {
  switch (m_settings.Load()) {
    case CDebuggerSettings::LoadOutcome::ReplacedMalformed:
      Report(QStringLiteral("The settings file %1 could not be read (%2): default settings are used, and the old "
                            "file is kept as %3.")
                 .arg(m_settings.Path(), m_settings.Problem(), m_settings.BadFilePath()));
      break;
    case CDebuggerSettings::LoadOutcome::KeptUnread:
      Report(QStringLiteral("The settings file %1 could not be read (%2): default settings are used and not saved, "
                            "so that the file stays as it is.")
                 .arg(m_settings.Path(), m_settings.Problem()));
      break;
    case CDebuggerSettings::LoadOutcome::CreatedDefault:
      // CreatedDefault with a problem means the default document could not be written.
      if (!m_settings.Problem().isEmpty()) ReportSaveFailure();
      break;
    case CDebuggerSettings::LoadOutcome::Loaded:
      break;
  }
  m_loading = true;
  for (const CSettingsBreakpoint& breakpoint : m_settings.Breakpoints()) {
    // Folder and file are joined back into a path: "/w/a" and "z.kelvra" give "/w/a/z.kelvra".
    m_breakpoints.Add(QDir(breakpoint.folder).filePath(breakpoint.file), breakpoint.line);
  }
  m_loading = false;
  if (m_settings.StartupFile().isEmpty()) return {};
  const QString startup = QDir(m_settings.StartupFolder()).filePath(m_settings.StartupFile());
  // A start-up script that no longer exists gives an empty string but stays named in the settings.
  return QFileInfo(startup).isFile() ? startup : QString();
}

void CSettingsKeeper::Save() {
  // A file that could not be read was reported at start; nothing goes over it.
  if (!m_settings.IsWritable()) return;
  std::vector<CSettingsBreakpoint> rows;
  // Rows follow the store's order, which Serialize groups by consecutive folder and file.
  for (const CBreakpoint& breakpoint : m_breakpoints.Breakpoints()) {
    rows.push_back({breakpoint.folder, breakpoint.file, breakpoint.line});
  }
  m_settings.SetBreakpoints(std::move(rows));
  if (!m_settings.Save()) ReportSaveFailure();
}

void CSettingsKeeper::ReportSaveFailure() {
  Report(QStringLiteral("The settings file %1 could not be written (%2).").arg(m_settings.Path(), m_settings.Problem()));
}

// Every message goes to the build channel.
void CSettingsKeeper::Report(const QString& text) { m_output.Print(script::CHANNEL_BUILD, text.toStdString()); }

void CSettingsKeeper::SetStartupScript(const QString& path) {
  m_settings.SetStartupScript(path);
  if (!m_loading) Save();
}

}  // namespace kelvra::ide
