// The shared layer reaching up at run time, where no include shows it: the layering check must
// refuse both lines.
void planted()
{
    MainContext* main = mainContext();
    main->conn.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell"));
}
