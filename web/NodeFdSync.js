// The Node runner's fsync, as it is without Asyncify. Asyncify's own
// version waits for a mount's syncfs, which the real file system of the
// Node runner (NODERAWFS) has none of, and throws.
mergeInto(LibraryManager.library, {
    fd_sync__deps: ['$SYSCALLS'],
    fd_sync: function(fd) {
        try {
            var stream = SYSCALLS.getStreamFromFD(fd);
            if (stream.stream_ops && stream.stream_ops.fsync) return -stream.stream_ops.fsync(stream);
            return 0;
        } catch (e) {
            if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
            return e.errno;
        }
    },
});
