#pragma once
// The append end of the database file, shared by three threads: the UI thread appends
// lines, a background thread makes them durable with one fdatasync at most every sync
// interval, and a background compaction takes the file over by renaming its rewrite onto
// it. An append is one write() of its lines; it never waits for the disk.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace halvo {

class DbAppender {
public:
    explicit DbAppender(QString path, std::chrono::milliseconds syncInterval = std::chrono::seconds(1));
    // Makes what was appended durable before it returns.
    ~DbAppender();
    DbAppender(const DbAppender&) = delete;
    DbAppender& operator=(const DbAppender&) = delete;

    // Opens the file for appending. needsNewline: its last line has no end yet.
    void open(bool needsNewline);
    // Appends whole lines. On failure the partial write is taken back and AppError thrown.
    void append(const std::string& lines);
    // Waits until everything appended so far has been synced: true then; false when a sync
    // attempt failed meanwhile (the lines stay unsynced and the next attempt follows one
    // interval later, until one succeeds).
    bool sync();
    // For tests: what makes a file's data durable (fdatasync by default).
    void setSyncCall(std::function<int(int fd)> call);

    // While a compaction rewrites the file, the lines appended meanwhile are read back from
    // the file itself, from where beginCapture found its end, so they can follow the rewrite
    // into the new file. An append copies nothing for it and never waits for it.
    void beginCapture();
    void endCapture();
    // Copies what was appended since beginCapture and not copied yet from in (the file,
    // opened for reading before any rename) to out, reading without holding up appends;
    // returns the number of bytes copied. Throws AppError when an append failed meanwhile
    // and could not be taken back (the file may hold part of a line), or on a read or write
    // failure.
    size_t copyCaptured(int in, int out, const QString& outPath);
    // Copies the rest the same way while no append can come between, then writes every
    // further append to out as well, until switchToMirror() or stopMirror(). So the rename
    // that puts out's file in place needs no lock: whenever it happens, both files hold
    // every line.
    void mirrorTo(int in, int out, const QString& outPath);
    // After the rename: appends go to the mirror only, which the appender owns from here on.
    void switchToMirror();
    // The rename failed: appends go on to the file alone; the mirror stays the caller's.
    void stopMirror();

private:
    void syncLoop();

    const QString m_path;
    const std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_synced;
    int m_fd = -1;
    int m_mirror = -1;
    bool m_needsNewline = false;
    bool m_capturing = false;
    bool m_captureBroken = false;  // an append failed while capturing and left bytes behind
    off_t m_end = 0;               // where the last whole append ended
    off_t m_copied = 0;            // what the capture has copied, from its start up to here
    // Appends so far and appends known to be synced; sync() waits for them to meet.
    quint64 m_appended = 0;
    quint64 m_syncedUpTo = 0;
    quint64 m_failedAttempts = 0;
    bool m_syncFailed = false;
    std::function<int(int)> m_syncCall;
    bool m_urgent = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace halvo
