#pragma once
// Two-pole state-variable filter (trapezoidal integration), giving low- and
// high-pass outputs from one state. Stable when its cutoff moves every
// sample, which the synthesiser's filter sweeps and the music low-pass of the
// mixer snapshots both need.
namespace engine::audio {

class StateVariableFilter {
public:
    // Cutoff in Hz; `q` 0.7071 is the flat (Butterworth) response, higher
    // values ring. A cutoff at or above 45 % of the sample rate leaves the
    // low-pass open (it passes the input unchanged).
    void SetCutoff(float hz, float sampleRate, float q = 0.7071f);
    bool IsOpen() const { return m_open; }

    // Runs one sample through; returns the low-pass output (the input itself
    // when open). High() gives the high-pass output of the same sample.
    // Inline: it runs once per generated (and mixed) sample.
    float Process(float x) {
        const float v3 = x - m_ic2;
        const float v1 = m_a1 * m_ic1 + m_a2 * v3;
        const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        // Flush values that would decay into denormals and slow the audio thread.
        if (m_ic1 < 1e-20f && m_ic1 > -1e-20f) m_ic1 = 0.0f;
        if (m_ic2 < 1e-20f && m_ic2 > -1e-20f) m_ic2 = 0.0f;
        m_high = x - m_k * v1 - v2;
        return m_open ? x : v2;
    }
    float High() const { return m_high; }

    void Reset() { m_ic1 = m_ic2 = m_high = 0.0f; }

private:
    bool m_open = true;
    float m_k = 1.4142f;
    float m_a1 = 1.0f, m_a2 = 0.0f, m_a3 = 0.0f;
    float m_ic1 = 0.0f, m_ic2 = 0.0f;
    float m_high = 0.0f;
};

}  // namespace engine::audio
