#pragma once
// The game clock of a World.
//
// deltaTime is the scaled frame time (0 while timeScale is 0); inside a fixed
// step it reads as fixedDeltaTime, as per-step code expects. The fixed-step
// accumulator is fed the scaled frame time; at most maxFixedStepsPerFrame steps
// run in one frame and the rest of a long frame is dropped, so a stall never
// snowballs into a spiral of catch-up steps.
namespace engine {

class Time {
public:
    // Frame-level values.
    float time() const { return static_cast<float>(m_time); }
    double timeAsDouble() const { return m_time; }
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float unscaledTime() const { return static_cast<float>(m_unscaledTime); }
    double unscaledTimeAsDouble() const { return m_unscaledTime; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    float fixedTime() const { return static_cast<float>(m_fixedTime); }
    long frameCount() const { return m_frameCount; }
    bool inFixedTimeStep() const { return m_inFixedStep; }

    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(float step) {
        if (step > 0) m_fixedDeltaTime = step;
    }
    // A frame longer than this is clamped (debugger pauses, window drags).
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) {
        if (seconds > 0) m_maximumDeltaTime = seconds;
    }
    int maxFixedStepsPerFrame() const { return m_maxFixedSteps; }
    void SetMaxFixedStepsPerFrame(int steps) {
        if (steps > 0) m_maxFixedSteps = steps;
    }

    // Frame pacing target in frames per second (windowed hosts honour it,
    // headless runs step as fast as they can).
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps > 0 ? fps : 60; }
    // Whether more than one touch is reported to the game.
    bool multiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_multiTouch = enabled; }

private:
    friend class World;
    // Starts a frame of the given real duration; returns the number of fixed
    // steps the frame must run.
    int BeginFrame(float unscaledSeconds);
    void BeginFixedStep() { m_inFixedStep = true; }
    void EndFixedStep() {
        m_inFixedStep = false;
        m_fixedTime += m_fixedDeltaTime;
    }

    double m_time = 0;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    double m_unscaledTime = 0;
    float m_fixedDeltaTime = 0.02f;
    double m_fixedTime = 0;
    double m_accumulator = 0;
    float m_timeScale = 1;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    int m_maxFixedSteps = 8;
    long m_frameCount = 0;
    int m_targetFrameRate = 60;
    bool m_multiTouch = true;
    bool m_inFixedStep = false;
};

}  // namespace engine
