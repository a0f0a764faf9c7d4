"""pytest glue for the black-box tests: each test starts with no engine
stderr kept, fails when an engine it ran wrote a sanitizer or assertion
report, and shows the engines' stderr when it fails."""
import pytest

import engine


@pytest.fixture(autouse=True)
def engine_reports():
    del engine._stderr_files[:]
    yield
    err = engine.engine_stderr()
    for f in engine._stderr_files:
        f.close()
    del engine._stderr_files[:]
    marks = [m for m in engine.REPORT_MARKS if m in err]
    if marks:
        pytest.fail("engine wrote a report (%s):\n%s" % (", ".join(marks), err[-4000:]),
                    pytrace=False)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if report.when == "call" and report.failed:
        err = engine.engine_stderr()
        if err:
            report.sections.append(("engine stderr", err[-4000:]))
