// Arbitrary bytes as an ".xls" exchange file: the record reader and the parser of every page of
// the single-supply window, which an import runs on any file the operator picks.
// fuzz-links: table_store
// fuzz-seconds: 45

#include "fuzz/fuzz_check.h"
#include "program_tables/data_log.h"
#include "table_store/xls_pages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    table_store::xls::XlsRecordReader reader(file);
    while (const auto record = reader.next()) {
        FUZZ_CHECK(record->line >= 1);
        (void)table_store::xls::parseLogLine(*record);
    }
    for (const auto kind : {program_tables::GridKind::Program, program_tables::GridKind::External,
                            program_tables::GridKind::Preset})
        (void)table_store::xls::parseProgramFile(file, kind);
    const auto log = table_store::xls::parseLogFile(file);
    if (const auto* import = std::get_if<table_store::xls::LogImport>(&log)) {
        FUZZ_CHECK(import->samples.size() <= std::size_t(program_tables::kLogSamples));
        program_tables::LogValues values{};
        std::int32_t interval = 0;
        table_store::xls::applyLogImport(*import, values, interval);
        FUZZ_CHECK(import->samples.size() == std::size_t(program_tables::kLogSamples) ||
                   values[0][import->samples.size()] == program_tables::kLogEnd);
    }
    return 0;
}
