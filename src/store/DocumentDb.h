#pragma once
// The local document database: every module's last known data, kept in memory and
// persisted in one append-only JSON-lines file ("database.db") that is compacted from
// time to time. Earlier runs' files must keep opening, so the line format is fixed.
//
// In memory each record keeps its value as the compact text written in the file, not as a
// parsed tree: a parsed tree costs several times the text, and the database holds every
// module's collections. Reads parse the text they return.
//
// Reads and writes are synchronous and stay on the calling (UI) thread; the disk work that
// can take long runs on background threads: the batched fdatasync of the appended lines
// (DbAppender) and compaction, which rewrites the file from a snapshot of the records while
// writes go on, then carries the lines appended meanwhile over into the rewrite.
#include "store/IDb.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace halvo {

class DbAppender;

class DocumentDb final : public IDb {
public:
    // Where a compaction can be interrupted; tests stop it there as a crash would.
    // In order: the rewrite written to the temporary file and synced, the lines appended
    // meanwhile carried over into it, the rename over the file, the folder synced.
    enum class CompactionStep { TempWritten, TempSynced, CaughtUp, Renamed, FolderSynced };
    // Runs on the compaction's thread. Returns false to abandon the compaction at that step
    // without any clean-up.
    using CompactionProbe = std::function<bool(CompactionStep)>;

    // The app's database at generatePath(). Throws AppError when the file cannot be created
    // or read. A file that holds unreadable content is moved aside and an empty database
    // starts instead, since the content is only a cache of module data.
    static std::shared_ptr<DocumentDb> init();
    // The application-support folder joined with "database.db".
    static QString generatePath();
    static std::shared_ptr<DocumentDb> open(const QString& path);

    ~DocumentDb() override;
    DocumentDb(const DocumentDb&) = delete;
    DocumentDb& operator=(const DocumentDb&) = delete;

    std::vector<Json> query(const QString& store,
                            const std::optional<FilterData>& filterData = std::nullopt) const override;
    void queryEach(const QString& store, const std::optional<FilterData>& filterData,
                   const std::function<void(const Json&)>& fn) const override;
    std::optional<Json> doc(const QString& store, const QString& key) const override;
    QString setData(const QString& store, const Json& value, const std::optional<QString>& key,
                    bool merge = false) override;
    QString patchData(const QString& store, const QString& key, const Json& patch,
                      const std::vector<std::string>& remove = {}) override;
    int deleteDocs(const QString& store, const std::optional<FilterData>& filterData = std::nullopt) override;
    StoreChanges& changes() override { return *m_changes; }
    bool reportsChanges() const override { return true; }
    // Shares the record texts: taking it costs a pointer per record of those stores. Several
    // threads may read it at once.
    std::shared_ptr<IDb> snapshot(const std::vector<QString>& stores) const override;

    QString path() const { return m_path; }
    // Where an unreadable file was moved at open, or empty.
    QString movedAsidePath() const { return m_movedAsidePath; }
    qint64 lineCount() const { return m_lines; }
    qint64 obsoleteCount() const { return m_obsolete; }
    qint64 recordCount() const;

    // Rewrites the file with only the live records and waits for it (normally the counters
    // start one in the background). Throws AppError when it fails.
    void compact();
    // Waits for a background compaction to finish, if one runs.
    void waitForCompaction();
    bool isCompacting() const { return m_job != nullptr; }
    // Waits until every line appended so far has reached the disk (it does within about a
    // second anyway).
    void sync();
    void setCompactionProbe(CompactionProbe probe) { m_probe = std::move(probe); }

    // How many records the filters of queries and deletes have tested on this thread so
    // far: a module's records are found through the index without testing the others.
    static qint64 recordsTested() { return s_tested; }

    static QString tempPathFor(const QString& path);
    static QString asidePathFor(const QString& path);

private:
    // Where a top-level value sits in a record's text; len 0 when the field is absent.
    struct Span {
        static constexpr uint32_t kComplex = 0xFFFFFFFFu;  // an object or list
        uint32_t off = 0;
        uint32_t len = 0;
    };
    // A record: its value in file form (compact JSON, "@"-wrapped). The spans of the
    // top-level "mid" and "t", which every filter of the client tests, are found on first
    // use, so filtering needs no parse.
    struct Record {
        enum : unsigned char { kUnscanned = 0, kScanned = 1, kParseOnly = 2 };
        // Shared with a running compaction's snapshot, never changed in place.
        std::shared_ptr<const std::string> text;
        mutable Span mid;
        mutable Span t;
        mutable unsigned char scanned = kUnscanned;
    };
    struct PreparedFilter {
        struct Test {
            int slot = 0;  // 1 "mid", 2 "t", 0 any other field
            std::string key;
            Json value;
            std::string text;  // the dumped value when it is text
        };
        std::vector<Test> tests;
    };
    using Records = std::map<QString, Record>;
    // The records of a store by the value of their top-level "mid" and of their "t", which
    // is how the client looks up a module's records: a filter on either tests only the
    // records the index names. Made on the first such query, then kept right on every write
    // and delete.
    struct FieldIndex {
        // By the value as written, when it is text without escapes; in key order.
        std::unordered_map<std::string, std::vector<Records::const_iterator>> byText;
        // Records whose value cannot be compared as written (another kind, escapes, a
        // record that needs the full parse): every filter on the field tests them.
        std::vector<Records::const_iterator> others;
    };
    struct Indexes {
        FieldIndex mid;
        FieldIndex t;
    };
    struct Store {
        QString name;
        std::string prefix;  // `{"key":` is written before, `,"store":"<name>","value":` after the key
        Records records;
        mutable std::unique_ptr<Indexes> index;
    };
    struct CompactionJob;
    class Snapshot;
    static std::vector<Json> queryRecords(const Records& records, std::unique_ptr<Indexes>& index,
                                          const std::optional<FilterData>& filterData);
    static void queryRecordsEach(const Records& records, std::unique_ptr<Indexes>& index,
                                 const std::optional<FilterData>& filterData,
                                 const std::function<void(const Json&)>& fn);
    // Calls fn(iterator) for each record of records that matches, in key order; through the
    // index where the filter allows (building it first when missing).
    template <class Fn>
    static void eachMatch(const Records& records, std::unique_ptr<Indexes>& index, const PreparedFilter& filter,
                          Fn&& fn);
    static void indexAll(const Records& records, Indexes& index);
    // Puts the record into the index, or takes it out.
    static void indexUpdate(Indexes& index, Records::const_iterator it, bool add);

    explicit DocumentDb(QString path);
    void openFile();
    bool loadPass(int pass, bool* firstLineBad);
    void moveAside(const QString& reason);
    void resetContent();
    void maybeCompact();
    void startCompaction();
    // Takes the next slice of the snapshot (all of it when whole), then starts the thread.
    void continueCompaction(bool whole);
    // Takes in a finished compaction (waiting for it when wait); returns its failure.
    std::exception_ptr reapCompaction(bool wait);
    static void runCompaction(CompactionJob& job, const QString& path, DbAppender& appender);
    QString writeRecord(Store& st, const QString& key, std::shared_ptr<const std::string> text);
    QString midOf(const Store& st, const QString& key, const Record& rec) const;
    Store& storeNamed(const QString& name);
    const Store* findStore(const QString& name) const;
    static std::string lineFor(const std::string& storePrefix, const QString& key, const std::string& valueText);
    static PreparedFilter prepare(const std::optional<FilterData>& filterData);
    static bool matches(const Record& rec, const PreparedFilter& filter);
    static void scanTopLevel(const Record& rec);
    QString generateKey(const Store& store);

    static thread_local qint64 s_tested;

    QString m_path;
    QString m_movedAsidePath;
    std::unique_ptr<DbAppender> m_appender;
    std::unique_ptr<CompactionJob> m_job;
    std::unique_ptr<StoreChanges> m_changes;
    Json m_meta;
    bool m_hasMeta = false;
    bool m_damaged = false;
    qint64 m_lines = 0;
    qint64 m_obsolete = 0;
    qint64 m_compactRetryAtLines = 0;
    // Stores in the order they first appeared; compaction writes them in that order.
    std::vector<std::unique_ptr<Store>> m_stores;
    QHash<QString, Store*> m_storeIndex;
    CompactionProbe m_probe;
    // Generated keys: the previous millisecond and random digits.
    qint64 m_lastKeyMs = -1;
    int m_lastRandom[12] = {};
};

namespace dbfile {
// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);
// Value <-> file form: a JSON object with exactly one key that begins with "@" is wrapped
// as {"@": object} so it cannot be taken for a tagged value. Throws AppError on a
// non-finite number, which JSON cannot hold.
Json encodeValue(const Json& value);
Json decodeValue(const Json& stored);
}  // namespace dbfile

}  // namespace halvo
