#pragma once
// Replaces a file so that a reader finds either the old contents or the new
// ones, never a mix: the new bytes go to a temporary file in the same
// folder and reach the disk, and only then does a rename put the temporary
// file in the old one's place. A crash or a full disk before the rename
// leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace kelvra::ide {

class CAtomicFile {
 public:
  explicit CAtomicFile(QString path) : m_path(std::move(path)) {}
  // Removes a temporary file that was written but not renamed.
  ~CAtomicFile();
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  // Writes the bytes into a new temporary file beside the file (its folder
  // is made when missing) and flushes them to the disk.
  bool Write(const QByteArray& bytes);
  // Renames the written temporary file over the file.
  bool Commit();
  // What went wrong in the last step, for the user.
  const QString& Problem() const { return m_problem; }

 private:
  bool Fail(const QString& step);

  QString m_path;
  QByteArray m_temporary;  // encoded for the system calls; empty when none
  QString m_problem;
};

}  // namespace kelvra::ide
