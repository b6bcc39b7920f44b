// How long databases made hostile take to be given up, with the work budgets and value lengths the
// application uses, in small files (so the floor's budget applies):
//  - a cursor walking a view of 10^12 rows to its end;
//  - the call-history export of a million calls whose every address takes some 19 million steps;
//  - the notes export of a thousand notes whose every body is made 250,000 bytes long.
// Each must end within seconds; the counters give the steps spent against the connection's budget,
// and for the notes the pages and bytes written before the stop box.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/NotesExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/FakeExportHost.h"

namespace {

const char* const kEndlessView =
    "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
    "  WHERE i < 1000000000000) SELECT i FROM n;";

const char* const kCallView =
    "CREATE VIEW call AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
    "  WHERE i < 1000000)"
    "  SELECT i AS ROWID, (WITH RECURSIVE m(j) AS (SELECT i UNION ALL SELECT j + 1 FROM m"
    "  WHERE j < i + 1000000) SELECT count(*) FROM m) AS address, 0 AS date, 60 AS duration,"
    "  4 AS flags FROM n;";

const char* const kLongNotes =
    "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZTITLE VARCHAR,"
    "  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
    "  INSERT INTO ZNOTE SELECT i, i, 'Long', 0, 0 FROM n;"
    "CREATE VIEW ZNOTEBODY AS SELECT Z_PK, printf('%.*c', 250000, 'x') AS ZCONTENT FROM ZNOTE;";

const ExportBench::Place& Hostile()
{
    return ExportBench::SharedPlace(
        QStringLiteral("bench_hostile"), false,
        {{QStringLiteral("endless.db"), QString::fromUtf8(kEndlessView)},
         {QString(BackupDatabases::kCallHistory), QString::fromUtf8(kCallView)},
         {QString(BackupDatabases::kNotes), QString::fromUtf8(kLongNotes)}});
}

void SetBudgetCounters(benchmark::State& state, const SqlDatabase::WorkUse& objWork)
{
    state.counters["work_steps"] = static_cast<double>(objWork.intSpent);
    state.counters["work_budget"] = static_cast<double>(objWork.intBudget);
}

void BM_EndlessWalkAbandoned(benchmark::State& state)
{
    const QString strPath = Hostile().strProfile + QStringLiteral("endless.db");
    SqlDatabase::WorkUse objWork;
    for (auto _ : state) {
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strPath));
        std::optional<RecordCursor> cursor =
            database.Connect() ? database.SQLSelect(QStringLiteral("select * from endless"))
                               : std::nullopt;
        if (!cursor.has_value()) {
            state.SkipWithError("the view could not be read");
            break;
        }
        while (!cursor->EndOfFile()) {
            cursor->MoveNext();
        }
        objWork = database.Work();
        if (cursor->status().code() != Status::Code::Cancelled) {
            state.SkipWithError("the walk was not abandoned");
            break;
        }
    }
    SetBudgetCounters(state, objWork);
}

// Runs fncSave on the hostile profile into the empty folder strName of the output folder, once an
// iteration; the export must end in a stop box that says the database cannot be read, without
// the banner. The counters give the work of its connection; with blnPages, also the files left in
// the folder and their bytes.
void ExportAbandoned(benchmark::State& state, void (*fncSave)(ExportHost&), CountKind enuCount,
                     const QString& strName, bool blnPages)
{
    const QString strFolder = Hostile().strOutput + u'/' + strName;
    blnBackupEncrypted = false;
    for (auto _ : state) {
        FakeExportHost objHost;
        objHost.objProfile.emplace(QStringLiteral("Phone"), Hostile().strProfile);
        objHost.strDeviceName = QStringLiteral("Phone");
        objHost.dtnCounts.insert(enuCount, QStringLiteral("100"));
        QDir(strFolder).removeRecursively();
        QDir().mkpath(strFolder);
        ScriptedDialogs objDialogs;
        objDialogs.AnswerFolder(strFolder);
        fncSave(objHost);
        const QList<ScriptedDialogs::Question>& clsAsked = objDialogs.Questions();
        if (objHost.intBanners != 0 || clsAsked.isEmpty() ||
            clsAsked.back().kind != ScriptedDialogs::Question::Kind::Box ||
            !clsAsked.back().strText.contains(QStringLiteral("cannot be read"))) {
            state.SkipWithError("the export did not end in the stop box");
            break;
        }
    }
    SetBudgetCounters(state, SqlDatabase::LastWork());
    if (blnPages) {
        qint64 intBytes = 0;
        const QFileInfoList clsPages = QDir(strFolder).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& page : clsPages) {
            intBytes += page.size();
        }
        state.counters["pages"] = static_cast<double>(clsPages.size());
        state.counters["bytes_written"] = static_cast<double>(intBytes);
    }
}

void BM_CallViewExportAbandoned(benchmark::State& state)
{
    ExportAbandoned(state, Export::fncSaveCallHistory, CountKind::CallHistory,
                    QStringLiteral("calls"), false);
}

void BM_LongNotesExportAbandoned(benchmark::State& state)
{
    ExportAbandoned(state, Export::fncSaveNotes, CountKind::Notes, QStringLiteral("notes"), true);
}

}  // namespace

BENCHMARK(BM_EndlessWalkAbandoned)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CallViewExportAbandoned)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LongNotesExportAbandoned)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char** argv)
{
    return ExportBench::Main(argc, argv,
                             "Each hostile database above must be given up within seconds.");
}
