/*
 * Records each path's permissions, clears the write bits and, for root, lowers the capability that
 * would bypass them; the destructor undoes both. Setup problems don't throw but land in the
 * failure text, which callers must check.
 */
#include "tests/support/WriteProtection.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>

namespace {

// Qt turns either the Owner or the User flag into the owner's write bit, so both have to be
// cleared.
constexpr QFileDevice::Permissions kWriteBits = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther;

struct Capabilities {
    // Process id 0 means the calling thread. Version 3 splits the capability set over two 32-bit
    // words, hence the array below and CAP_TO_INDEX later.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

// The raw calls: the capability of this thread alone, without libcap.
bool Read(Capabilities& caps) {
    return syscall(SYS_capget, &caps.header, caps.data) == 0;
}

bool Write(Capabilities& caps) {
    return syscall(SYS_capset, &caps.header, caps.data) == 0;
}

}  // namespace

WriteProtection::WriteProtection(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        // Saved before the change, so a path whose change fails is restored too. List each path
        // once: a second entry would record the already cleared bits and restore those last.
        saved_.emplace_back(path, permissions);
        if (!QFile::setPermissions(path, permissions & ~kWriteBits))
            failure_ = QStringLiteral("cannot change the permissions of ") + path;
    }
    if (failure_.isEmpty() && geteuid() == 0 && !LowerOverride())
        failure_ = QStringLiteral("running as root without the right to lower CAP_DAC_OVERRIDE");
}

WriteProtection::~WriteProtection() {
    if (lowered_) RaiseOverride();
    for (const auto& [path, permissions] : saved_) QFile::setPermissions(path, permissions);
}

bool WriteProtection::LowerOverride() {
    Capabilities caps;
    if (!Read(caps)) return false;
    // Only the effective bit goes; the permitted one stays, which lets RaiseOverride set it again.
    caps.data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    lowered_ = Write(caps);
    return lowered_;
}

void WriteProtection::RaiseOverride() {
    // Still in the permitted set, so the thread may take it back.
    Capabilities caps;
    if (!Read(caps)) return;
    caps.data[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective |= CAP_TO_MASK(CAP_DAC_OVERRIDE);
    Write(caps);
}
