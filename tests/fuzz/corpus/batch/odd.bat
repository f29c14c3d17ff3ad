goto
goto :nowhere
%%%9%
