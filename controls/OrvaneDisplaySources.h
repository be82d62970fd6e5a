#pragma once

// The data-source interfaces of the two displays. They need nothing of the GUI, so the
// engine implements them without linking any of it; the displays name them as their
// nested types OrvaneSpectrum::DataSource and OrvaneCurve::DataSource.

/** What the spectrum display reads: the analyser's size, its sample rate and each bin's level. */
struct OrvaneSpectrumDataSource
{
    virtual ~OrvaneSpectrumDataSource() = default;

    /** The number of analyser bins. */
    virtual int getFFTSize() = 0;

    /** The analyser's sample rate in Hz, truncated. */
    virtual int getSampleRate() = 0;

    /** The smoothed level of one bin in dB, floored at -96 dB. */
    virtual float getBinDb (int bin) = 0;
};

/** What the response-curve display reads: the filter's magnitude response. */
struct OrvaneCurveDataSource
{
    virtual ~OrvaneCurveDataSource() = default;

    /** The filter's magnitude response in dB at a frequency in Hz. */
    virtual double getResponseDb (double frequencyHz) = 0;
};
