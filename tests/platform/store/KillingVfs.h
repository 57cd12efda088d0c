#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>

namespace lapout::testing {

// A SQLite file layer that passes everything to the real one but kills the
// process with SIGKILL just before its n-th change to the disk (a write, a
// sync, a truncation or a file deletion; deleting the journal is the commit
// in the store's journal mode). Running a write once for each n stops it at
// every step it takes on disk, which random kills only hit by luck.
//
// Use it in a forked child only: Install() makes it the default for every
// connection opened afterwards, and the kill ends the child.
class KillingVfs {
  public:
    // Becomes the default layer; nothing is counted until Arm().
    static void Install() {
        static sqlite3_vfs vfs = MakeVfs();
        sqlite3_vfs_register(&vfs, 1);
    }
    // The process dies before its `n`-th change from now (0: the next one).
    static void Arm(long n) { Left() = n; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static long& Left() {
        static long left = -1;  // negative: not armed
        return left;
    }
    static sqlite3_vfs*& Real() {
        static sqlite3_vfs* real = nullptr;
        return real;
    }
    static void Step() {
        long& left = Left();
        if (left < 0) return;
        if (left == 0) kill(getpid(), SIGKILL);
        --left;
    }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static const sqlite3_io_methods* Methods() {
        static const sqlite3_io_methods methods = {
            1,
            [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
                return R(f)->pMethods->xRead(R(f), p, n, o);
            },
            [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                Step();
                return R(f)->pMethods->xWrite(R(f), p, n, o);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                Step();
                return R(f)->pMethods->xTruncate(R(f), size);
            },
            [](sqlite3_file* f, int flags) {
                Step();
                return R(f)->pMethods->xSync(R(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) {
                return R(f)->pMethods->xFileSize(R(f), size);
            },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
            [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return R(f)->pMethods->xFileControl(R(f), op, arg);
            },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
        };
        return &methods;
    }

    static sqlite3_vfs MakeVfs() {
        Real() = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *Real();
        vfs.iVersion = 1;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
        vfs.zName = "lapout-killing";
        vfs.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            int rc = Real()->xOpen(Real(), name, file->real, flags, out);
            file->base.pMethods = file->real->pMethods != nullptr ? Methods() : nullptr;
            return rc;
        };
        vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
            Step();
            return Real()->xDelete(Real(), name, syncDir);
        };
        vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Real()->xAccess(Real(), name, flags, out);
        };
        vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
            return Real()->xFullPathname(Real(), name, n, out);
        };
        vfs.xDlOpen = nullptr;
        vfs.xDlError = nullptr;
        vfs.xDlSym = nullptr;
        vfs.xDlClose = nullptr;
        vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return Real()->xRandomness(Real(), n, out);
        };
        vfs.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
        vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
        vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return Real()->xGetLastError(Real(), n, out);
        };
        vfs.pNext = nullptr;
        return vfs;
    }
};

}  // namespace lapout::testing
