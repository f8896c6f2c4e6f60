/*
 * Records bus traffic as a growing list in memory and, when a file is open, as one JSON line per
 * entry. add() writes the line and stores the entry under one mutex, so file and list keep the
 * same order, then wakes threads blocked in waitFor(). Readers get a copy of the list, so later
 * additions don't disturb them.
 */
#include "emulators/traffic_log.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace emulators {

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace

TrafficLog::TrafficLog(const std::string& path) {
    if (path.empty())
        return;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        throw std::runtime_error("cannot open traffic log " + path + ": " + std::strerror(errno));
}

TrafficLog::~TrafficLog() {
    if (file_)
        std::fclose(file_);
}

void TrafficLog::add(TrafficEntry entry) {
    {
        std::lock_guard lock(mutex_);
        if (file_) {
            // Must come before the move below, which empties the entry's texts.
            const std::string line = toJson(entry) + "\n";
            std::fputs(line.c_str(), file_);
            std::fflush(file_);
        }
        entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
}

TrafficLog::Entries TrafficLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Empties only the memory list; lines already in the file stay, and waiting threads are not woken.
void TrafficLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

bool TrafficLog::waitFor(const std::function<bool(const Entries&)>& condition,
                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition runs with mutex_ held, so it must not call add(), entries() or clear() on this
    // log, or it deadlocks. It is tested before the first wait and once more at the time-out.
    return changed_.wait_for(lock, timeout, [&] { return condition(entries_); });
}

// Takes no lock, as it reads only the entry and the constant origin_; add() relies on this when
// calling it with mutex_ held.
std::string TrafficLog::toJson(const TrafficEntry& entry) const {
    auto seconds = [&](std::chrono::steady_clock::time_point t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", std::chrono::duration<double>(t - origin_).count());
        return std::string(buf);
    };
    const bool sent = entry.direction == TrafficEntry::Direction::Sent;
    std::string json = "{\"t\":" + seconds(entry.at);
    if (sent)
        json += ",\"end\":" + seconds(entry.end);
    json += std::string(",\"dir\":\"") + (sent ? "tx" : "rx") + "\"";
    json += ",\"addr\":" + std::to_string(entry.address);
    json += ",\"text\":" + jsonString(entry.text);
    json += ",\"note\":" + jsonString(entry.note) + "}";
    return json;
}

} // namespace emulators
