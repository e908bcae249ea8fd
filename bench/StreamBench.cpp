// kick_host on long files: its peak resident memory at two lengths (flat when
// it streams), and its whole job (read, process, write) against the native
// process procedure's own time on the same audio; and the same job with the
// input through a pipe, which kick_host holds whole beside the output first. A measuring program rather
// than a Google Benchmark: each figure is one run of a child process.
//
//   kick_stream_bench [MINUTES...]     default: 10 30
#include "AudioFile.h"
#include "EffectSession.h"
#include "EveryStageEngaged.h"
#include "KickPattern.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    // The rate the input is rendered at, the rate the in-process effect instance is built with,
    // and the rate the written file declares.
    constexpr double sampleRate = 48000.0;
    // Both channels carry the same kick pattern: writeInput points both at one buffer.
    constexpr int channels = 2;

    // One effect configuration. It has a name for the table and settings passed both to kick_host
    // as --set arguments and to the in-process instance.
    struct Case
    {
        const char* name;
        std::vector<host::ParameterSetting> settings;
    };
    // kick_module_bench's cases.
    const Case cases[] {
        { "defaults", {} },
        { "every stage engaged", bench::everyStageEngaged },
    };

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    // A stereo 24-bit WAV of the kick pattern, written block by block.
    void writeInput (const std::string& path, int minutes)
    {
        const auto bar = host::renderKickPattern (sampleRate, 1);
        const float* block[channels] = { bar.data(), bar.data() };
        // Whole bars only, rounded down, so the file is at most the requested length. For example,
        // 10 minutes at 48 kHz is 28,800,000 frames, divided by the bar's frame count.
        const auto bars = static_cast<int> (minutes * 60 * sampleRate / static_cast<double> (bar.size()));
        // The total frame count is given up front, computed in 64 bits so that bars times bar
        // length cannot overflow int on long files.
        host::AudioFileWriter writer (path, host::outputFormatFor (path, host::SampleDepth::int24), sampleRate, channels,
                                      static_cast<int64_t> (bars) * static_cast<int64_t> (bar.size()));
        for (int i = 0; i < bars; ++i)
            writer.write (block, static_cast<int> (bar.size()));
        writer.close();
    }

    struct ChildRun
    {
        double seconds = 0.0;
        // Taken from ru_maxrss of the reaped child.
        long peakKilobytes = 0;
        // The raw wait status, decoded by the caller with WIFEXITED and WEXITSTATUS.
        int status = 0;
    };

    // `pipedFrom`: a file whose bytes reach kick_host's standard input through a pipe.
    ChildRun runKickHost (const std::vector<std::string>& arguments, const std::string& pipedFrom = {})
    {
        // execv takes non-const char pointers. The program path also serves as argv[0], and the
        // list must end with a null pointer.
        std::vector<char*> argv { const_cast<char*> (KICK_HOST_PATH) };
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);

        std::fflush (stdout); // or the child would print what is still buffered
        // The clock starts before fork, so each figure includes process creation, exec and loading
        // as well as the job itself.
        const auto start = Clock::now();
        const pid_t child = ::fork();
        if (child == 0)
        {
            // kick_host's standard output is discarded so its messages do not interleave with the
            // table.
            std::freopen ("/dev/null", "w", stdout);
            if (! pipedFrom.empty())
            {
                // A grandchild runs cat with the pipe's write end as its standard output. The
                // child then takes the read end as standard input and closes its own write end;
                // otherwise kick_host would hold a writer and never see the end of its input.
                int ends[2];
                if (::pipe (ends) != 0)
                    ::_exit (127);
                if (::fork() == 0)
                {
                    ::dup2 (ends[1], STDOUT_FILENO);
                    ::close (ends[0]);
                    ::execl ("/bin/cat", "cat", pipedFrom.c_str(), static_cast<char*> (nullptr));
                    ::_exit (127);
                }
                ::dup2 (ends[0], STDIN_FILENO);
                ::close (ends[1]);
            }
            ::execv (argv[0], argv.data());
            ::_exit (127);
        }
        // wait4 blocks until that child ends and fills usage with its resource figures.
        ChildRun run;
        rusage usage {};
        ::wait4 (child, &run.status, 0, &usage);
        run.seconds = secondsSince (start);
        run.peakKilobytes = usage.ru_maxrss;
        return run;
    }

    // The native process procedure alone over the file's audio (read outside the timing).
    double processProcedureSeconds (const std::string& path, const Case& benchCase)
    {
        // Built in this process from the module path, with the case's settings engaged before any
        // audio is read.
        host::LoadedEffect effect (KICK_MODULE_PATH);
        host::EffectInstance instance (effect, channels, static_cast<float> (sampleRate));
        bench::engage (instance, benchCase.settings);

        host::AudioFileReader reader (path);
        std::vector<std::vector<float>> in (channels, std::vector<float> (host::streamBlockFrames)), out = in;
        float* inputs[channels] = { in[0].data(), in[1].data() };
        float* outputs[channels] = { out[0].data(), out[1].data() };
        Clock::duration processing {};
        // read returns the frames it actually delivered, so the last, shorter block is processed
        // at its true length and zero ends the loop. Only the process call is timed.
        while (const int frames = reader.read (inputs, host::streamBlockFrames))
        {
            const auto start = Clock::now();
            instance.process (inputs, outputs, frames);
            processing += Clock::now() - start;
        }
        return std::chrono::duration<double> (processing).count();
    }

    // Decoding the file alone, with no processing or writing, printed as "read only" beside the
    // whole job.
    double readSeconds (const std::string& path)
    {
        const auto start = Clock::now();
        host::AudioFileReader reader (path);
        std::vector<std::vector<float>> block (channels, std::vector<float> (host::streamBlockFrames));
        float* pointers[channels] = { block[0].data(), block[1].data() };
        while (reader.read (pointers, host::streamBlockFrames) > 0)
        {
        }
        return secondsSince (start);
    }
}

int main (int argc, char** argv)
{
    // Each argument is a length in minutes. atoi turns a non-number into 0, which produces an
    // empty input file.
    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back (std::atoi (argv[i]));
    if (lengths.empty())
        lengths = { 10, 30 };

    // mkdtemp replaces the trailing XXXXXX in place, which is why pattern is passed as writable
    // data. TMPDIR is used instead of /tmp when it is set.
    std::string pattern = (std::getenv ("TMPDIR") != nullptr ? std::string (std::getenv ("TMPDIR")) : "/tmp") + "/kick_stream_bench_XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("kick_stream_bench: cannot make a scratch folder");
        return 1;
    }
    const std::string folder = pattern;

    std::printf ("%-8s %-20s %12s %12s %14s %8s %12s %14s\n", "length", "settings", "peak RSS", "whole job", "process only", "ratio", "read only",
                 "from a pipe");
    for (const int minutes : lengths)
    {
        const auto input = folder + "/in_" + std::to_string (minutes) + "min.wav";
        // Every run writes the same output path, overwriting the previous run's file.
        const auto output = folder + "/out.wav";
        writeInput (input, minutes);
        // Measured once per length and shared by both cases' rows.
        const double read = readSeconds (input);

        for (const auto& benchCase : cases)
        {
            std::vector<std::string> arguments { "--in", input, "--out", output };
            for (const auto& [name, value] : benchCase.settings)
                arguments.insert (arguments.end(), { "--set", name + "=" + value });

            const auto run = runKickHost (arguments);
            // A signal or a non-zero exit stops the program and prints the raw status.
            if (! WIFEXITED (run.status) || WEXITSTATUS (run.status) != 0)
            {
                std::fprintf (stderr, "kick_stream_bench: kick_host failed (status %d)\n", run.status);
                return 1;
            }
            // arguments[1] is the value after --in. "-" makes kick_host read standard input, which
            // runKickHost fills from the same file through cat.
            arguments[1] = "-";
            const auto piped = runKickHost (arguments, input);
            if (! WIFEXITED (piped.status) || WEXITSTATUS (piped.status) != 0)
            {
                std::fprintf (stderr, "kick_stream_bench: kick_host failed from a pipe (status %d)\n", piped.status);
                return 1;
            }
            const double process = processProcedureSeconds (input, benchCase);
            // The ratio is whole job over process only: a 20 s job against 4 s of processing
            // prints 5.00x. Peak kilobytes are divided by 1024 to give MB.
            std::printf ("%3d min  %-20s %9.1f MB %10.2f s %12.2f s %7.2fx %10.2f s %12.2f s\n", minutes, benchCase.name,
                         static_cast<double> (run.peakKilobytes) / 1024.0, run.seconds, process, run.seconds / process, read, piped.seconds);
            std::fflush (stdout);
        }
        // Each length's files are removed before the next length is written, so only one input
        // occupies the scratch folder at a time.
        std::remove (input.c_str());
        std::remove (output.c_str());
    }
    ::rmdir (folder.c_str());
    return 0;
}
