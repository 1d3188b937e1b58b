#pragma once
// The caller's view of an asynchronous load (Assets::LoadTemplateAsync,
// Assets::LoadSceneAsync). Reading and parsing happen on the asset worker
// thread; the result is picked up, and for scenes the objects are created, on
// the main thread at the start of a frame — so isDone turns true, and
// progress reaches 1, only there.
//
// progress runs from 0 to 1: the share of the file's objects read, scaled to
// 0.9, then 1 once the load is finished on the main thread.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"

namespace engine {

class Template;

class LoadHandle {
public:
    enum class Kind { Template, Scene };

    LoadHandle(Kind kind, std::string path) : m_kind(kind), m_path(std::move(path)) {}
    LoadHandle(const LoadHandle&) = delete;
    LoadHandle& operator=(const LoadHandle&) = delete;

    Kind kind() const { return m_kind; }
    // The resource path as asked for.
    const std::string& path() const { return m_path; }

    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    float progress() const { return m_progress.load(std::memory_order_acquire); }

    // The following read as empty until isDone.
    bool succeeded() const { return isDone() && m_succeeded; }
    // The loaded template (template loads only).
    std::shared_ptr<const Template> result() const { return isDone() ? m_result : nullptr; }
    // Every problem found, in this file and in templates it uses.
    const std::vector<AssetError>& errors() const;

private:
    friend class Assets;
    // Worker side: never lowers the value; stays below 1 until finished.
    void ReportProgress(float fraction);
    // Worker side: the parse result, published to the main thread.
    void PublishParsed(std::shared_ptr<const Template> result, std::vector<AssetError> errors);
    bool parsed() const { return m_parsed.load(std::memory_order_acquire); }
    // Main thread: the load is over.
    void Finish(bool succeeded);

    const Kind m_kind;
    const std::string m_path;
    std::atomic<float> m_progress{0};
    std::atomic<bool> m_parsed{false};
    std::atomic<bool> m_done{false};
    // Written by the worker before m_parsed is set, read after; never both.
    std::shared_ptr<const Template> m_result;
    std::vector<AssetError> m_errors;
    bool m_succeeded = false;
};

}  // namespace engine
