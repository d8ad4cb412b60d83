/*
 * Replaces a file through POSIX calls. Write makes a temporary file with mkostemp beside the
 * target, copies the old file's mode to it, writes and fsyncs it, and records its name in
 * m_temporary. Commit then renames it over the target and syncs the folder, so Commit needs a
 * successful Write first. A new Write removes any temporary left by an earlier one, and the
 * destructor removes one that was never committed. Each failure builds m_problem from errno
 * through Fail.
 */
#include "debugger/Settings/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvra::ide {

namespace {

bool WriteAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop resumes after what was written: 10000
    // bytes may go as 4096, then 5904.
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    // EINTR means nothing was written, so the call is retried. A return of 0 counts as failure so
    // that the loop cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const QByteArray& folder) {
  // O_DIRECTORY makes open fail on anything but a folder. Failing to open or sync is ignored,
  // because the rename has already succeeded.
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CAtomicFile::~CAtomicFile() {
  // A failure after mkostemp leaves m_temporary set, so the partly written file is removed here.
  if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
}

bool CAtomicFile::Fail(const QString& step) {
  // Reads errno, so it must run before any other call that could change errno.
  m_problem = QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}

bool CAtomicFile::Write(const QByteArray& bytes) {
  m_problem.clear();
  if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
  m_temporary.clear();
  const QString folder = QFileInfo(m_path).absolutePath();
  // mkpath also returns true when the folder already exists.
  if (!QDir().mkpath(folder)) {
    m_problem = QStringLiteral("cannot make the folder %1").arg(folder);
    return false;
  }
  // mkostemp replaces the six X's in place with a unique suffix. Staying in the target's folder
  // keeps the temporary on the same file system, which rename needs.
  QByteArray name = QFile::encodeName(m_path) + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Fail(QStringLiteral("cannot make a temporary file"));
  m_temporary = name;
  // The new file keeps the old one's permissions (mkostemp gives 0600).
  struct stat old {};
  // When the target does not exist yet, stat fails and the temporary keeps 0600. The 07777 mask
  // keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  if (::stat(QFile::encodeName(m_path).constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  if (!WriteAll(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0) {
    // close may change errno, so errno is saved first and restored for Fail.
    const int error = errno;
    ::close(fd);
    errno = error;
    return Fail(QStringLiteral("cannot write %1").arg(QFile::decodeName(m_temporary)));
  }
  // close can report a write error that write and fsync did not.
  if (::close(fd) != 0) return Fail(QStringLiteral("cannot write %1").arg(QFile::decodeName(m_temporary)));
  return true;
}

bool CAtomicFile::Commit() {
  if (m_temporary.isEmpty()) {
    m_problem = QStringLiteral("nothing was written");
    return false;
  }
  const QByteArray target = QFile::encodeName(m_path);
  // On failure the temporary stays in m_temporary, and the destructor removes it.
  if (std::rename(m_temporary.constData(), target.constData()) != 0) {
    return Fail(QStringLiteral("cannot rename %1").arg(QFile::decodeName(m_temporary)));
  }
  // The temporary's name no longer exists after the rename; clearing it keeps the destructor and a
  // later Commit from acting on it.
  m_temporary.clear();
  SyncFolder(QFile::encodeName(QFileInfo(m_path).absolutePath()));
  return true;
}

}  // namespace kelvra::ide
