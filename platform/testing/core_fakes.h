// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the Qt-free services and the helpers that go with them: a frozen
// clock, a scripted random source, text files that record what happens to
// them, message boxes that log what they show, and a file reader.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/core_services.h"
#include "platform/message_boxes.h"
#include "platform/random_source.h"
#include "platform/text_files.h"

namespace tolvane::testing {

class FrozenClock final : public Clock {
public:
    explicit FrozenClock(double seconds = 45296.25) : seconds(seconds) {}
    double SecondsSinceMidnight() override {
        ++calls;
        return seconds;
    }
    double seconds;
    int calls = 0;
};

// Returns the given values in turn, then starts again; records reseeds.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<float> values) : values(std::move(values)) {}
    float NextUniform() override {
        const float v = values[next % values.size()];
        ++next;
        return v;
    }
    void Reseed(float seed) override { seeds.push_back(seed); }
    std::vector<float> values;
    std::size_t next = 0;
    std::vector<float> seeds;
};

struct FileEvent {
    enum Kind { Open, Write, Close } kind;
    std::string path;
    bool operator==(const FileEvent&) const = default;
    friend void PrintTo(const FileEvent& event, std::ostream* out) {
        const char* kinds[] = {"open", "write", "close"};
        *out << kinds[event.kind] << " " << event.path;
    }
};

// Real files on the local disk, with every open, write and close recorded in
// order (a file destroyed while open counts as closed then), and one
// operation that fails on demand.
class RecordingTextFiles final : public TextFiles {
public:
    std::unique_ptr<TextFile> OpenForWriting(const std::string& path) override {
        if (failOn == FileEvent{FileEvent::Open, path}) throw FileError("Cannot open " + path);
        auto file = std::make_unique<File>(*this, path, disk_.OpenForWriting(path));
        Record({FileEvent::Open, path});
        return file;
    }
    std::unique_ptr<TextFile> CreateNew(const std::string& path,
                                        const std::optional<FileAccess>& like) override {
        if (failOn == FileEvent{FileEvent::Open, path}) throw FileError("Cannot open " + path);
        auto file = std::make_unique<File>(*this, path, disk_.CreateNew(path, like));
        Record({FileEvent::Open, path});
        return file;
    }
    // Files opened and not closed yet.
    int OpenCount() const {
        int open = 0;
        for (const FileEvent& event : events) {
            if (event.kind == FileEvent::Open) ++open;
            if (event.kind == FileEvent::Close) --open;
        }
        return open;
    }

    std::vector<FileEvent> events;
    // This open, the first write to this file, or this close throws FileError.
    // A failing close has still released the file.
    std::optional<FileEvent> failOn;

private:
    class File final : public TextFile {
    public:
        File(RecordingTextFiles& owner, std::string path, std::unique_ptr<TextFile> disk)
            : owner_(owner), path_(std::move(path)), disk_(std::move(disk)) {}
        ~File() override {
            if (disk_) owner_.Record({FileEvent::Close, path_});
        }
        void Write(const std::string& text) override {
            if (owner_.failOn == FileEvent{FileEvent::Write, path_})
                throw FileError("Cannot write to " + path_);
            disk_->Write(text);
            owner_.Record({FileEvent::Write, path_});
        }
        void Close() override {
            if (!disk_) throw FileError(path_ + " is closed");
            owner_.Record({FileEvent::Close, path_});
            const std::unique_ptr<TextFile> disk = std::move(disk_);
            disk->Close();
            if (owner_.failOn == FileEvent{FileEvent::Close, path_})
                throw FileError("Cannot close " + path_);
        }

    private:
        RecordingTextFiles& owner_;
        std::string path_;
        std::unique_ptr<TextFile> disk_;
    };

    void Record(FileEvent event) { events.push_back(std::move(event)); }

    StdioTextFiles disk_;
};

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MessageRecord {
    enum Kind { Information, YesNo, Plain } kind;
    std::string text;
    std::string title;
    bool operator==(const MessageRecord&) const = default;
    friend void PrintTo(const MessageRecord& box, std::ostream* out) {
        const char* kinds[] = {"information", "question", "plain"};
        *out << kinds[box.kind] << " \"" << box.text << "\" titled \"" << box.title << "\"";
    }
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    void Information(const std::string& text, const std::string& title) override {
        Show({MessageRecord::Information, text, title});
    }
    bool AskYesNo(const std::string& text, const std::string& title) override {
        Show({MessageRecord::YesNo, text, title});
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Plain(const std::string& text, const std::string& title) override {
        Show({MessageRecord::Plain, text, title});
    }
    // Answers for AskYesNo; the answer is No when none is queued.
    std::deque<bool> answers;
    std::vector<MessageRecord> log;
    // Runs while each box is up, once it is logged: to look at what the
    // box is shown over, for example.
    std::function<void(const MessageRecord&)> whileShown;

private:
    void Show(const MessageRecord& box) {
        log.push_back(box);
        if (whileShown) whileShown(box);
    }
};

// Puts fakes into Core() for the lifetime of the object.
class ScopedCoreServices {
public:
    ScopedCoreServices(Clock* clock, RandomSource* random, TextFiles* files = nullptr)
        : saved_(Core()) {
        if (clock) Core().clock = clock;
        if (random) Core().random = random;
        if (files) Core().files = files;
    }
    ~ScopedCoreServices() { Core() = saved_; }
    ScopedCoreServices(const ScopedCoreServices&) = delete;
    ScopedCoreServices& operator=(const ScopedCoreServices&) = delete;

private:
    CoreServices saved_;
};

}  // namespace tolvane::testing
