#pragma once
// The append end of the database file, shared by four threads: the UI thread appends
// lines, a writer thread writes the lines that may wait (queued), a background thread
// makes them durable with one fdatasync at most every sync interval, and a background
// compaction takes the file over by renaming its rewrite onto it. An append is one write()
// of its lines (with the queued ones before them); a queued append only copies its lines.
// Lines reach the file in the order they were appended, queued or not.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
    // Appends whole lines, after every queued line, before it returns. On failure the
    // partial write is taken back and AppError thrown; the queued lines stay queued.
    void append(const std::string& lines);
    // Queues whole lines for the writer thread, which writes what was queued within about
    // kQueueDelay in one write(). For lines whose loss in a crash of the process costs
    // little (a newer copy follows soon): what was queued in the last moments before a kill
    // is lost, while destroying the appender writes it. A failed write keeps the lines
    // queued and is tried again every sync interval (and by each append, whose caller then
    // learns of it); sync() reports it, and a queue that outgrows kMaxQueuedBytes while
    // failing is dropped with an error in the log.
    void appendQueued(std::string_view lines);
    // Writes the queued lines now; false when that failed (they stay queued).
    bool flush();
    // Long enough that a busy home's snapshots (hundreds a second) wake the writer once for
    // many lines, not for each: every wake costs the writing thread a system call.
    static constexpr std::chrono::milliseconds kQueueDelay{8};
    static constexpr size_t kMaxQueuedBytes = 16u << 20;
    // Waits until everything appended or queued so far has been synced: true then; false
    // when the queued lines could not be written, or when a sync attempt failed meanwhile (the lines stay unsynced and the next attempt follows one
    // interval later, until one succeeds).
    bool sync();
    // For tests: what makes a file's data durable (fdatasync by default).
    void setSyncCall(std::function<int(int fd)> call);
    // For tests: what writes to the file (fileops::writeAll by default); false with errno
    // set on failure, possibly after writing part of the data.
    void setWriteCall(std::function<bool(int fd, const char* data, size_t size)> call);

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
    void writeLoop();
    // Writes the queued lines and then lines; m_mutex held. On failure the queued lines go
    // back to the front of the queue and the error text is returned.
    std::optional<QString> writeLocked(std::string_view lines);
    // One write of data to the file (and the mirror); m_mutex held. Empty on success.
    std::optional<QString> writeToFile(std::string_view data);

    const QString m_path;
    const std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_synced;
    int m_fd = -1;
    int m_mirror = -1;
    bool m_needsNewline = false;
    // False after a failed write could not be taken back: the end is then asked of the file.
    bool m_endKnown = true;
    bool m_capturing = false;
    bool m_captureBroken = false;  // an append failed while capturing and left bytes behind
    off_t m_end = 0;               // where the last whole append ended
    off_t m_mirrorEnd = 0;
    off_t m_copied = 0;            // what the capture has copied, from its start up to here
    // Appends so far and appends known to be synced; sync() waits for them to meet.
    quint64 m_appended = 0;
    quint64 m_syncedUpTo = 0;
    quint64 m_failedAttempts = 0;
    bool m_syncFailed = false;
    std::function<int(int)> m_syncCall;
    std::function<bool(int, const char*, size_t)> m_writeCall;
    bool m_urgent = false;
    bool m_stop = false;
    bool m_syncIdle = false;  // the sync thread waits for lines: the next append wakes it
    std::thread m_thread;

    // The queue, under its own lock, which no disk work holds: a queued append never waits
    // for a write. Lock order: m_mutex before m_queueMutex.
    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::string m_queue;
    bool m_queueFailed = false;  // the last write of the queue failed; retried every interval
    bool m_stopWriter = false;
    std::thread m_writer;
};

}  // namespace halvo
